// The paragraph tests of the range and the caret's line that the executability tests ask, and the
// whole-line spacing of a range's paragraphs.

#include <algorithm>

#include "control/editing/edit_public.h"
#include "control/editing/para_table.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/layout/line_records.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

namespace test_code {
inline constexpr int32_t kOneParagraphGroup = 250;
inline constexpr int32_t kNoEvenlySpacedRun = 251;
inline constexpr int32_t kOnlyRuledOrMarkerParagraphs = 252;
inline constexpr int32_t kStartParagraphMissing = 254;
inline constexpr int32_t kCaretLineInRange = 255;
inline constexpr int32_t kAlwaysRuns = 263;
inline constexpr int32_t kTextCaretLine = 200;
inline constexpr int32_t kTextCaretLineToo = 203;
inline constexpr int32_t kCaretLine = 201;
inline constexpr int32_t kCaretLineToo = 204;
}  // namespace test_code

// The tests below return 0 to let a command through and one of these values as the reason when
// they refuse.
constexpr int32_t kWithinOneParagraphGroup = 0x010110CC;
constexpr int32_t kNoTextParagraph = 0x01011068;
constexpr int32_t kHoldsEvenlySpacedRun = 0x01011234;
constexpr uint16_t kEvenlySpacedRunKind = 7;
constexpr int32_t kStartPastEnd = 0x01011130;
constexpr int32_t kNoCaretLineInRange = 0x010110FE;
constexpr int32_t kNoTextCaretLine = 0x01011100;
constexpr int32_t kNoTextCaretLineToo = 0x01011101;
constexpr int32_t kNoCaretLine = 0x01011132;
constexpr int32_t kNoCaretLineToo = 0x01011133;
constexpr int32_t kSpacingNotSet = 0x01010001;
constexpr int32_t kAbsolutePitch = 8;
constexpr int32_t kMostPitch = 0xFFFF;

// Whether line n exists.
bool LineExists(CParaTable& table, int32_t n) {
    int32_t isLast = 0;
    // The sign is checked first, so a negative line number is answered without asking the table.
    return n >= 0 && table.IsPastEnd(n, isLast) == 0;
}

// The item at the position is a caret stop of its existing line (and, with noBreak, no break).
bool IsCaretItem(CParaCursor& cursor, const CTextPos& position, bool noBreak) {
    // The order matters: the table is read for the selected text, and IsLineValid takes just an
    // item index, so the cursor has to stand on the position's line before it is asked.
    if (cursor.SelectText(position.TextId) == 0 || !LineExists(cursor.GetTable(), position.Line) ||
        cursor.SeekPara(position.Line) != position.Line || cursor.IsLineValid(position.Item) == 0) {
        return false;
    }
    if (!noBreak) return true;
    const CALineItem* item = cursor.GetTable().GetRow(position.Item, position.Line, false);
    return item != nullptr && !layout_code::EndsLine(item->Code);
}

// Some line of the piece holds a caret stop inside it.
bool PieceHoldsCaretLine(CParaCursor& cursor, const CTextPos& start, const CTextPos& end) {
    CParaTable& table = cursor.GetTable();
    for (int32_t line = start.Line; line <= end.Line; ++line) {
        if (cursor.SeekPara(line) != line) return false;
        const int32_t last = table.GetLastLineIndex(line, false);
        for (int32_t i = 0; i <= last; ++i) {
            const CALineItem* item = table.GetRow(i, line, false);
            // Both bounds are inclusive: for a piece from 10 to 14 an item at 14 still counts and
            // one at 15 does not.
            if (item != nullptr && item->Pos >= start.CharIndex && item->Pos <= end.CharIndex &&
                cursor.IsLineValid(i) != 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int32_t CStyleParaCursor::HoldsEvenlySpacedRun(int32_t from, int32_t to) {
    CTextAccessor* text = GetTextAccessor();
    CTextFieldAccess* fields = text != nullptr ? text->GetFieldAccess() : nullptr;
    // The search begins one unit before the piece and ends at its last unit: from 5 and to 9 ask
    // for 4 to 8. With from 0 the start stays at 0, and an empty piece there returns before any
    // search.
    int32_t pos = std::max(from - 1, 0);
    if (fields == nullptr || to <= pos) return 0;
    return fields->FindFieldOfKind(pos, to - 1, kEvenlySpacedRunKind) == 1 ? kHoldsEvenlySpacedRun : 0;
}

int32_t CStyleParaCursor::TestRange(int32_t code, const CRangeUnit& range) {
    const CTextPos& first = range.GetStartPos();
    if (code == test_code::kNoEvenlySpacedRun) {
        CTextPos start;
        CTextPos end;
        // NextSegment takes the index of the previous piece, so -1 asks for the first one and a
        // negative answer ends the walk. One piece with such a run is enough to refuse.
        for (int32_t index = -1; (index = range.NextSegment(index, start, end, 0)) >= 0;) {
            // A text that cannot be selected passes this test, whereas the caret line test below
            // refuses in the same case.
            if (SelectText(first.TextId) == 0) return 0;
            if (const int32_t refusal = HoldsEvenlySpacedRun(start.CharIndex, end.CharIndex); refusal != 0) return refusal;
        }
        return 0;
    }
    if (code != test_code::kCaretLineInRange) return 0;
    if (SelectText(first.TextId) == 0 || !LineExists(GetTable(), first.Line)) return kNoCaretLineInRange;
    CTextPos start;
    CTextPos end;
    // The first piece decides: one without a caret line refuses.
    if (range.NextSegment(-1, start, end, CRangeUnit::kSegmentUntrimmed) < 0 || SelectText(first.TextId) == 0) {
        return kNoCaretLineInRange;
    }
    return PieceHoldsCaretLine(*this, start, end) ? 0 : kNoCaretLineInRange;
}

int32_t CStyleParaCursor::TestLineAt(int32_t code, const CTextPos& position) {
    if (code != test_code::kTextCaretLine && code != test_code::kTextCaretLineToo) return 0;
    // With noBreak set, an item that ends its line does not count, so a caret standing on a break
    // is refused here but accepted by the CStyleParaCursorEx version.
    if (IsCaretItem(*this, position, true)) return 0;
    return code == test_code::kTextCaretLine ? kNoTextCaretLine : kNoTextCaretLineToo;
}

int32_t CStyleParaCursorEx::TestRange(int32_t code, const CRangeUnit& range) {
    const CTextPos& start = range.GetStartPos();
    const CTextPos& end = range.GetEndPos();
    // Without a text there are no lines to judge: the test for a missing start paragraph refuses,
    // and the other codes pass.
    if (SelectText(start.TextId) == 0) return code == test_code::kStartParagraphMissing ? kStartPastEnd : 0;
    CParaTable& table = GetTable();
    switch (code) {
        case test_code::kOneParagraphGroup:
            return table.GetGroupFirstPara(start.Line) == table.GetGroupLastPara(end.Line) ? kWithinOneParagraphGroup : 0;
        case test_code::kOnlyRuledOrMarkerParagraphs:
            // The first line that is neither ruled nor has paragraph bit 3 lets the range pass.
            // The walk stops at the end of the text, so a range whose start line does not exist is
            // refused as well.
            for (int32_t n = start.Line; n <= end.Line && LineExists(table, n); ++n) {
                if (table.IsKeisenPara(n) == 0 && table.TestParaBit3(n) == 0) return 0;
            }
            return kNoTextParagraph;
        case test_code::kStartParagraphMissing: return LineExists(table, start.Line) ? 0 : kStartPastEnd;
        default: return 0;
    }
}

int32_t CStyleParaCursorEx::TestLineAt(int32_t code, const CTextPos& position) {
    if (code != test_code::kCaretLine && code != test_code::kCaretLineToo) return 0;
    if (IsCaretItem(*this, position, false)) return 0;
    return code == test_code::kCaretLine ? kNoCaretLine : kNoCaretLineToo;
}

int32_t CStyleParaCursorEx::GetDraftLineCount() {
    CParaTable& table = GetTable();
    const int32_t first = GetGroupFirstPara();
    const int32_t last = GetGroupLastPara();
    int32_t count = 0;
    // A first line of -1 is raised to 0; if the last line is -1 too, the loop does not run and the
    // count is 0.
    for (int32_t n = std::max(first, 0); n <= last; ++n) count += table.IsShown(n, true) != 0 ? 1 : 0;
    return count;
}

// Spreads the lines of the range's groups over the height total by giving them one common pitch.
// Returns 1 with result 0 when the format was applied, else 0 with the reason in result. For three
// lines, total 1000, spaces of 20 per line and a last height of 140, the room is 1000 - 60 - 140 =
// 800 and the pitch 800 / 2 = 400.
int CStyleParaCursorEx::WholeLineSpacing(const CRangeUnit& range, int32_t total, int32_t& result) {
    result = kSpacingNotSet;
    const CTextPos& start = range.GetStartPos();
    if (SelectText(start.TextId) == 0) return 0;
    CParaTable& table = GetTable();
    const int32_t first = table.GetGroupFirstPara(start.Line);
    const int32_t last = table.GetGroupLastPara(range.GetEndPos().Line);
    // A single line has no distance to spread, and the division by last - first below relies on
    // this exit.
    if (first == last) {
        result = kWithinOneParagraphGroup;
        return 0;
    }
    if (first < 0 || last < first) return 0;
    // Every line but the last advances by the pitch and its paragraph's spaces; the last takes
    // its own height.
    int64_t room = total;
    for (int32_t n = first; n <= last; ++n) {
        const CALayoutLine* line = table.GetParaLine(n);
        if (line == nullptr) return 0;
        room -= int64_t{line->SpaceBefore} + line->SpaceAfter + (n == last ? line->Height : 0);
    }
    // The division drops the remainder, so the lines may fall short of total by less than last -
    // first units. Room that is used up or negative gives pitch 0.
    const int64_t pitch = std::clamp<int64_t>(room / (last - first), 0, kMostPitch);
    CParaFormatRequest request;
    request.mask = CParaFormatRequest::kLineSpacing;
    request.spacingType = kAbsolutePitch;
    request.spacingValue = static_cast<int32_t>(pitch);
    const bool set = ApplyParaFormat(request, first, last) >= 0;
    // The view is redrawn even when applying the format failed; the outcome is reported
    // afterwards.
    if (CEditPublic* root = GetState().GetEditRoot()) root->RedrawView(0);
    if (!set) return 0;
    result = 0;
    return 1;
}

}  // namespace vlk
