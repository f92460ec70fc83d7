/*
 * Folds and unfolds the paragraphs beneath a heading by removing or adding abstract ranges, and
 * answers which paragraphs show at a rank level. Queries and changes share one cursor on the body
 * text, and each lookup seeks its line again rather than relying on where the last one left off.
 * Expanding and collapsing both find the body's lines first, then walk it paragraph by paragraph,
 * and lay it out again only when a range has changed.
 */
#include "control/editing/outline_fold.h"

#include "control/areas/text_area_context.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_table.h"
#include "control/editing/text_pos.h"

namespace vlk {

COutlineFold::COutlineFold(CEditPublic& root) : cursor_(root.GetLayoutState()) {
    ready_ = ranges_.Bind(&root.GetControl()) != 0 && cursor_.SelectText(CTextPos::kBodyText) != 0;
}

// A paragraph may span several lines of the table, so any of its lines leads to the same first
// line.
int32_t COutlineFold::ParaFirstLine(int32_t line) {
    if (!ready_ || line < 0 || cursor_.SeekPara(line) != line) return -1;
    return cursor_.GetGroupFirstPara();
}

int32_t COutlineFold::ParaLastLine(int32_t line) {
    if (!ready_ || line < 0 || cursor_.SeekPara(line) != line) return -1;
    return cursor_.GetGroupLastPara();
}

int32_t COutlineFold::ParaStartIndex(int32_t line) {
    const int32_t first = ParaFirstLine(line);
    return first >= 0 ? cursor_.GetTable().GetParaStart(first) : -1;
}

// The rank is read through an area context made for the paragraph's first line, so all lines of a
// paragraph give one answer. Callers must tell 0, plain text, from -1, unreadable.
int32_t COutlineFold::GetParaRank(int32_t line) {
    const int32_t first = ParaFirstLine(line);
    CALayoutKey key;
    int32_t page = 0;
    if (first < 0 || cursor_.GetParaKeyOf(first, key, page) == 0) return -1;
    AreaContextPtr context = cursor_.MakeParaContext(key, page, first, -1);
    if (context == nullptr) return -1;
    const int32_t rank = context->GetRankLevel();
    // The context leaves the cursor on the line; later reads seek again.
    return rank;
}

bool COutlineFold::IsUnfolded(int32_t line) {
    const int32_t start = ParaStartIndex(line);
    // Only the paragraph's start is tested, so a range has to cover the first unit to count.
    return start >= 0 && ranges_.FindRange(start, kUnfoldedKey) >= 0;
}

bool COutlineFold::IsParaShown(int32_t line, int32_t level) {
    if (level == kAllRanks) return ParaFirstLine(line) >= 0;
    const int32_t rank = GetParaRank(line);
    if (rank < 0) return false;
    // At level 3 a heading of rank 2 shows at once. Rank 4 and plain text of rank 0 go on to the
    // tests below.
    if (rank >= 1 && rank <= level) return true;
    // The text's closing empty line stays, whatever the level.
    const int32_t last = GetLastLine();
    if (ParaLastLine(line) == last && cursor_.GetTable().GetParaLength(last) == 0) return true;
    return IsUnfolded(line);
}

bool COutlineFold::FindBody(int32_t headingLine, int32_t& first, int32_t& last) {
    const int32_t rank = GetParaRank(headingLine);
    const int32_t headingLast = ParaLastLine(headingLine);
    const int32_t textLast = GetLastLine();
    if (rank < 1 || headingLast < 0 || headingLast >= textLast) return false;
    first = headingLast + 1;
    // Starts as an empty body, so that a heading followed directly by one of its own rank yields
    // false.
    last = first - 1;
    for (int32_t line = first; line <= textLast;) {
        const int32_t paraRank = GetParaRank(line);
        const int32_t paraLast = ParaLastLine(line);
        if (paraRank < 0 || paraLast < line) break;
        if (paraRank >= 1 && paraRank <= rank) break;
        last = paraLast;
        line = paraLast + 1;
    }
    return last >= first;
}

int32_t COutlineFold::FindHeadingAbove(int32_t paraFirstLine) {
    // The nearest earlier heading of a rank above the paragraph's own (any rank for plain text).
    const int32_t ownRank = GetParaRank(paraFirstLine);
    for (int32_t line = paraFirstLine - 1; line >= 0;) {
        const int32_t first = ParaFirstLine(line);
        if (first < 0) return -1;
        const int32_t rank = GetParaRank(first);
        // A paragraph of rank 3 passes over headings of rank 3 and 4 and stops at rank 2 or 1.
        if (rank >= 1 && (ownRank <= 0 || rank < ownRank)) return first;
        line = first - 1;
    }
    return -1;
}

int32_t COutlineFold::FoldLines(int32_t first, int32_t last) {
    int32_t folded = 0;
    for (int32_t line = first; line <= last;) {
        const int32_t paraLast = ParaLastLine(line);
        const int32_t start = ParaStartIndex(line);
        if (paraLast < line || start < 0) break;
        // Paragraphs without a range are not counted, so a result of 0 tells CollapseAt that this
        // body was folded already.
        if (ranges_.RemoveRangeAt(kUnfoldedKey, start) != 0) ++folded;
        line = paraLast + 1;
    }
    if (folded > 0) LayOutAgain(first, last);
    return folded;
}

void COutlineFold::LayOutAgain(int32_t first, int32_t last) {
    // The page layout leaves the folded paragraphs out (the body text's outline view filter reads
    // the same ranges); a failed layout keeps the fold, and the next layout takes it up.
    static_cast<void>(cursor_.RelayoutParas(first, last));
}

int COutlineFold::ExpandAt(int32_t line) {
    const int32_t heading = ParaFirstLine(line);
    int32_t first = 0;
    int32_t last = 0;
    if (heading < 0 || !FindBody(heading, first, last)) return 0;
    int32_t unfolded = 0;
    for (int32_t at = first; at <= last;) {
        const int32_t paraLast = ParaLastLine(at);
        const int32_t start = ParaStartIndex(at);
        if (paraLast < at || start < 0) break;
        // The end is exclusive but the range is inclusive: a paragraph from 100 to 120 is stored
        // as 100 to 119. An empty paragraph gets no range, and one already covered gets no second.
        const int32_t end = cursor_.GetTable().GetParaEnd(paraLast);
        if (ranges_.FindRange(start, kUnfoldedKey) < 0 && end > start &&
            ranges_.AddRange(start, end - 1, kUnfoldedKey) != 0) {
            ++unfolded;
        }
        at = paraLast + 1;
    }
    if (unfolded == 0) return 0;
    LayOutAgain(first, last);
    return 1;
}

int COutlineFold::CollapseAt(int32_t line) {
    const int32_t para = ParaFirstLine(line);
    if (para < 0) return 0;
    int32_t first = 0;
    int32_t last = 0;
    // When the paragraph has no body, or none of it was unfolded, control falls through to the
    // enclosing heading. A second collapse on the same heading therefore folds the body around it,
    // that heading included.
    if (FindBody(para, first, last) && FoldLines(first, last) > 0) return 1;
    const int32_t heading = FindHeadingAbove(para);
    return heading >= 0 && FindBody(heading, first, last) && FoldLines(first, last) > 0 ? 1 : 0;
}

}  // namespace vlk
