// The line cursor's relayout after edits: the report of a change to the page layout, the
// relayout of the touched lines through it, the lines added at the text's end, the rebreak of
// a line into a paragraph of its own, and the repaint of lines.

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_repaint.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_record_queries.h"
#include "control/layout/line_records.h"
#include "control/layout/line_relayout.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

namespace {

// A line asked for beyond the text's end is made with paragraph breaks; a request for more
// lines than this (a line index from outside far past the text) is refused instead of filling
// the text with breaks.
constexpr int32_t kMostLinesAddedAtEnd = 4096;

// The paragraph attribute key of the indents and its units.
constexpr uint16_t kIndentKey = 38;
constexpr int32_t kIndentUnits = 5;

// The last line of the text in an area's table (the end mark excluded); -1 none.
int32_t LastTextLineOf(CAAreaLayout& area) { return area.Table().LineCount() - 2; }

// The last page of the paper that holds a page; -1 none.
int32_t LastPageOfPaperHolding(const CALayoutManager& manager, int32_t page) {
    if (page < 0) return -1;
    const int32_t paper = manager.PageToPaper(page);
    return manager.PaperToPage(paper) + std::max(manager.GetPaperPageCount(paper), 1) - 1;
}

// The body rectangle of a page as a relayout found it; exists false for a page not laid out.
struct PageBodyRect {
    int32_t page = -1;
    bool exists = false;
    CALayoutRect rect;
};

PageBodyRect BodyRectOf(const CALayoutManager& manager, int32_t page) {
    PageBodyRect body{page, false, {}};
    if (manager.GetPage(page) == nullptr) return body;
    if (const CALayoutObject* root = manager.GetPageRoot(page)) {
        body.exists = true;
        body.rect = root->GetRect();
    }
    return body;
}

// The body rectangles of the pages of the papers from the one that shows `page` (or the first
// shown paper, when later) to the last paper the view shows; none when it shows no paper.
std::vector<PageBodyRect> ShownBodyRects(const CALayoutManager& manager, IEditViewSite& view, int32_t page) {
    std::vector<PageBodyRect> bodies;
    int32_t firstPaper = 0;
    int32_t lastPaper = 0;
    if (page < 0 || !view.GetShownPaperRange(firstPaper, lastPaper)) return bodies;
    for (int32_t paper = std::max(manager.PageToPaper(page), firstPaper); paper >= 0 && paper <= lastPaper; ++paper) {
        const int32_t first = manager.PaperToPage(paper);
        const int32_t count = std::max(manager.GetPaperPageCount(paper), 1);
        for (int32_t p = first; p >= 0 && p < first + count; ++p) bodies.push_back(BodyRectOf(manager, p));
    }
    return bodies;
}

// Repaints, once each, the papers of the pages whose body rectangle the relayout changed.
void RepaintPapersOfChangedBodies(const CALayoutManager& manager, IEditViewSite& view,
                                  const std::vector<PageBodyRect>& before) {
    int32_t repainted = -1;
    for (const PageBodyRect& old : before) {
        const PageBodyRect now = BodyRectOf(manager, old.page);
        if (now.exists == old.exists && now.rect == old.rect) continue;
        const int32_t paper = manager.PageToPaper(old.page);
        if (paper == repainted || paper < 0) continue;
        view.InvalidatePaper(paper, nullptr);
        repainted = paper;
    }
}

}  // namespace

void CParaCursor::NoteInserted(int32_t pos, int32_t line, int32_t delta) {
    if (area_ != nullptr && delta != 0) {
        state_.GetLayoutManager().NoteTextChanged(*area_, pos, delta);
        if (CEditPublic* root = state_.GetEditRoot()) root->NoteTextChangedAt(*this, pos, line, delta);
    }
    highestTouched_ = std::max(highestTouched_, line);
}

void CParaCursor::NoteOverwritten(int32_t /*pos*/, int32_t line, int32_t /*n*/) {
    // Told before the line is flagged: a flagged line is laid out again when next asked.
    if (CEditPublic* root = state_.GetEditRoot()) root->GetCaretAsPlaced().NoteKeisenLineChanged(*this, line);
    if (area_ != nullptr && line >= 0 && area_->IsMainArea()) state_.GetLayoutManager().FlagLineForRelayout(*area_, line);
    highestTouched_ = std::max(highestTouched_, line);
}

void CParaCursor::NoteParaAttrKey(uint16_t key) {
    if (CEditPublic* root = state_.GetEditRoot()) root->GetCaretAsPlaced().NoteParaAttrChanged(*this, current_, key);
}

int CParaCursor::RelayoutParas(int32_t first, int32_t last) {
    return RelayoutParasFrom(first, last, RelayoutStart::kTextEdited);
}

int CParaCursor::RelayoutParasKeisen(int32_t first, int32_t last) {
    return RelayoutParasFrom(first, last, RelayoutStart::kTableRow);
}

int32_t CParaCursor::KeisenRelayoutStart(int32_t n) {
    if (area_ == nullptr || n < 0) return std::max(n, 0);
    const CALayoutLine* line = area_->Table().GetLine(n);
    if (line == nullptr || line->Cells == nullptr || line->Cells->Cells.empty()) return area_->Relayout().FindRelayoutStart(n);
    // A row's lines are laid out together, from the first line of the row.
    int32_t first = n;
    for (const auto& cell : line->Cells->Cells) first = std::min(first, std::max(cell->RowLine, 0));
    return first;
}

int CParaCursor::RelayoutParaFormats(int32_t first, int32_t last) {
    return RelayoutParasFrom(first, last, RelayoutStart::kParaFormats);
}

int32_t CParaCursor::RelayoutStartLine(int32_t line, RelayoutStart start) {
    switch (start) {
        case RelayoutStart::kTableRow: return KeisenRelayoutStart(line);
        case RelayoutStart::kParaFormats: return line;
        case RelayoutStart::kRestyled: {
            // The line before ends its paragraph, its text and attributes as they were.
            const CALayoutLine* laidOut = area_->Table().GetLine(line);
            if (laidOut != nullptr && laidOut->Cells == nullptr && (laidOut->Flags & line_flag::kParagraphStart) != 0) {
                return line;
            }
            break;
        }
        case RelayoutStart::kTextEdited: break;
    }
    return area_->Relayout().FindRelayoutStart(line);
}

int CParaCursor::RelayoutParasFrom(int32_t first, int32_t last, RelayoutStart start) {
    const bool tableMode = start == RelayoutStart::kTableRow;
    if (last >= 0) {
        last = std::max(last, highestTouched_);
        highestTouched_ = -1;
    }
    const int32_t lastLine = area_ != nullptr ? LastTextLineOf(*area_) : -1;
    if (lastLine < 0) return 1;
    first = std::clamp(first, 0, lastLine);
    const int32_t startLine = std::max(std::min(first, lastLine - 1), 0);
    first = RelayoutStartLine(startLine, start);
    CALayoutManager& manager = state_.GetLayoutManager();
    const int32_t pageBefore = manager.FindPageOfLine(area_, first);
    CEditPublic* root = state_.GetEditRoot();
    // The page view repaints whole papers whose body the relayout changed.
    const bool pageView = root != nullptr && !state_.IsDraftView();
    const std::vector<PageBodyRect> bodiesBefore =
        pageView ? ShownBodyRects(manager, root->ViewSite(), pageBefore) : std::vector<PageBodyRect>{};
    int32_t next = -1;
    if (area_->IsMainArea()) {
        // The pagination lays the paper of the change out again; when the paper then ends
        // elsewhere, the later pages are dropped and laid out again on demand.
        const int32_t paperLastPage = LastPageOfPaperHolding(manager, pageBefore);
        const int32_t endBefore = manager.LastLineOfPage(paperLastPage);
        if (area_->IsLineFlaggedForRelayout(first) == 0) manager.FlagLineForRelayout(*area_, first);
        // The lines from the start through the last touched one changed; a ruled-line table's
        // rows are laid out whole.
        const CAEditedLines edited{first, std::max(last, first)};
        static_cast<void>(manager.RecheckPaperOfLine(*area_, first, tableMode || last < 0 ? nullptr : &edited));
        if (last > first) static_cast<void>(manager.EnsureLineLaidOut(*area_, std::min(last, LastTextLineOf(*area_))));
        const int32_t endAfter = manager.LastLineOfPage(paperLastPage);
        next = endAfter >= 0 && endAfter == endBefore && last >= -1 ? endAfter + 1 : -1;
    } else {
        const int32_t linesBefore = LastTextLineOf(*area_);
        if (area_->LayoutLines(first, last >= 0 ? std::min(last, lastLine) : -1) == 0) SetError(kErrorStoreRefused);
        next = LastTextLineOf(*area_) == linesBefore && last >= -1 ? first + area_->Relayout().LinesRebuilt() : -1;
    }
    state_.GetKeyCache().SetInvalidatePending(true);
    if (root != nullptr) {
        if (pageView) RepaintPapersOfChangedBodies(manager, root->ViewSite(), bodiesBefore);
        const bool pageMoved = pageBefore != manager.FindPageOfLine(area_, first);
        root->AddPendingParaRedraw(*this, pageMoved ? std::max(first - 1, 0) : first, next < 0 ? -1 : next - 1);
        root->AfterRelayout(*this);
    }
    return 1;
}

int CParaCursor::RelayoutJoinedParas(int32_t first) {
    if (area_ == nullptr || !area_->IsMainArea() || first < 0) return RelayoutParas(first, -1);
    CALineTable& table = area_->Table();
    const CALayoutManager& manager = state_.GetLayoutManager();
    const int32_t paperEnd =
        std::min(manager.LastLineOfPage(LastPageOfPaperHolding(manager, manager.FindPageOfLine(area_, first))),
                 std::min(table.LastLaidOutLine, LastTextLineOf(*area_)));
    // The lines after first keep the flags of their last build: the first that ended a
    // paragraph ends the joined one (a line whose text the removal changed tells nothing).
    int32_t last = first + 1;
    while (last <= paperEnd) {
        const CALayoutLine& line = *table.GetLine(last);
        if ((line.Flags & line_flag::kTextEdited) == 0 && LineEndsParagraph(line)) break;
        ++last;
    }
    return RelayoutParas(first, last <= paperEnd ? last : -1);
}

int CParaCursor::RelayoutTo(int32_t a) { return RelayoutParas(current_, a); }

int CParaCursor::RelayoutRestyledRange(int32_t firstPos, int32_t lastPos) {
    if (area_ == nullptr) return 1;
    const CAEditedLines lines = state_.GetLayoutManager().FlagLinesOfRange(*area_, firstPos, lastPos);
    // Lines past the laid-out ones are built when the pagination reaches them.
    if (lines.Last < 0) return 1;
    const int result = RelayoutParasFrom(lines.First, lines.First, RelayoutStart::kRestyled);
    if (CEditPublic* root = state_.GetEditRoot(); root != nullptr && lines.Last > lines.First) {
        root->AddPendingParaRedraw(*this, lines.First, lines.Last);
    }
    return result;
}

int CParaCursor::RelayoutOneLine(int32_t b) {
    if (area_ == nullptr || b < 0 || b > LastTextLineOf(*area_)) return 0;
    CALayoutManager& manager = state_.GetLayoutManager();
    int stopped = 1;
    if (area_->IsMainArea()) {
        const int32_t paperLastPage = LastPageOfPaperHolding(manager, manager.FindPageOfLine(area_, b));
        const int32_t endBefore = manager.LastLineOfPage(paperLastPage);
        if (area_->IsLineFlaggedForRelayout(b) == 0) manager.FlagLineForRelayout(*area_, b);
        // Line b changed; the line before it may take its text back.
        const CAEditedLines edited{std::max(b - 1, 0), b};
        static_cast<void>(manager.RecheckPaperOfLine(*area_, b, &edited));
        stopped = manager.LastLineOfPage(paperLastPage) == endBefore ? 1 : 0;
    } else {
        const int32_t linesBefore = LastTextLineOf(*area_);
        stopped = area_->LayoutLines(area_->Relayout().FindRelayoutStart(b), b) != 0 &&
                          LastTextLineOf(*area_) == linesBefore
                      ? 1
                      : 0;
    }
    state_.GetKeyCache().SetInvalidatePending(true);
    if (CEditPublic* root = state_.GetEditRoot()) root->AfterRelayout(*this);
    return stopped;
}

int CParaCursor::LayoutPara(int32_t a, bool relayout) {
    if (area_ == nullptr || a < 0) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    ScopedItemMode itemMode(state_, CLineQueryState::kItemMode);
    const int32_t lastLine = table_.GetLastParaIndex();
    if (a <= lastLine && table_.EnsurePara(a) != 0) return 1;
    // Lines beyond the text: paragraph breaks go in at the text's end, the last paragraph's
    // attribute block not copied to them.
    const int32_t textEnd = accessor_ != nullptr ? accessor_->GetLength() - 1 : -1;
    const int32_t paraStart = table_.GetParaStart(table_.GetGroupFirstPara(std::max(lastLine, 0)));
    const int32_t missing = a - std::max(lastLine, 0);
    constexpr int32_t kNoBlockCopy = 0x2;
    if (textEnd < 0 || missing > kMostLinesAddedAtEnd || InsertBreakRun(textEnd, std::max(paraStart, 0), 1, missing, kNoBlockCopy) == 0) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    if (relayout) RelayoutParas(std::max(lastLine, 0), -1);
    return 1;
}

int CParaCursor::LayoutCurPara() { return LayoutPara(current_, true); }

int CParaCursor::RebreakBefore(bool relayout, int32_t flags) {
    const int32_t groupFirst = table_.GetGroupFirstPara(current_);
    if (current_ < 0 || groupFirst == current_) return 1;
    const int32_t previous = current_ - 1;
    const int32_t paraStart = table_.GetParaStart(groupFirst);
    const int32_t lineStart = table_.GetParaStart(current_);
    if (paraStart < 0 || lineStart < 0 || accessor_ == nullptr) {
        SetError(kErrorAtTextEnd);
        return 0;
    }
    // The indents the line's start carries (key 38) are written again into the block copied
    // there, so that they stay its own.
    std::array<char16_t, kIndentUnits> indents{};
    int32_t indentCount = 0;
    const bool hasIndents = accessor_->GetAttrValue(lineStart, kIndentKey, indents.data(), kIndentUnits, indentCount) != 0 &&
                            indentCount > 0 && indentCount <= kIndentUnits;
    int32_t added = 0;
    constexpr int32_t kKeepBlock = 0x2;
    if ((flags & kKeepBlock) == 0 &&
        accessor_->CopyAttrBlock(paraStart, lineStart, added, true, (flags & 1) != 0) == 0) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    added = std::max(added, 0);
    int32_t indentDelta = 0;
    if (hasIndents && added > 0 && accessor_->SetAttrValue(lineStart, kIndentKey, indentCount, indents.data(), indentDelta) != 0) {
        added += indentDelta;
    }
    const char16_t unit = u'\n';
    CTextAttrRecord record;
    FillDefaultAttrs(&record, 1);
    if (accessor_->InsertCharsWithAttrs(lineStart, 1, &unit, &record) != 1) {
        // The copied block goes again: the text stays as it was.
        if (added > 0) static_cast<void>(accessor_->DeleteChars(lineStart, added));
        SetError(kErrorStoreRefused);
        return 0;
    }
    NoteInserted(lineStart, previous, added + 1);
    if (relayout) RelayoutParas(previous, current_);
    return 1;
}

void CParaCursor::RedrawParas(int32_t count, bool fullLines, int32_t flags) {
    constexpr int32_t kImmediate = 0x4;
    if (current_ < 0) return;
    // A count that reaches past the largest line index repaints to the end, as -1 does.
    const bool toEnd = count < 0 || count > std::numeric_limits<int32_t>::max() - current_;
    CEditRepaint(*this).RedrawParas(current_, toEnd ? -1 : current_ + count - 1, fullLines, (flags & kImmediate) != 0);
}

}  // namespace vlk
