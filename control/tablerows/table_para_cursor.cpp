/*
 * Decides whether the caret or a selected range touches a ruled-line table. Query picks the check
 * and turns its answer into the one its command expects. Both checks first make sure that the text
 * can hold tables, then move this cursor to the text and line in question, because CheckLine
 * judges whatever line the cursor stands on.
 */
#include "control/tablerows/table_para_cursor.h"

#include <algorithm>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_pos.h"

namespace vlk {

CTableParaCursor::CTableParaCursor(CEditPublic& editRoot, const CRangeUnit* range)
    : CParaCursor(editRoot.GetLayoutState()), editRoot_(editRoot), range_(range) {}

CTableParaCursor::~CTableParaCursor() = default;

bool CTableParaCursor::CanHoldTables(const CALayoutKey& key) {
    return key.Kind == layout_kind::kBody || key.Kind == layout_kind::kFootnote || key.Kind == layout_kind::kLayoutBoxFrame ||
           key.Kind == layout_kind::kFootnoteArea;
}

// Only kQueryCaret passes the detailed answer on. The other known codes fold every failure into
// one number of their own, so a null range under kQueryRanges gives kNotOnTableRanges and not
// kNoRange.
int32_t CTableParaCursor::Query(uint16_t code) {
    switch (code) {
        case kQueryCaret:
            return CheckCaret();
        case kQueryCaretEdit:
            return CheckCaret() == kOnTable ? kOnTable : kNotOnTableEdit;
        case kQueryCaretEditOther:
            return CheckCaret() == kOnTable ? kOnTable : kNotOnTableEditOther;
        case kQueryRanges:
            return CheckRanges() == kOnTable ? kOnTable : kNotOnTableRanges;
        default:
            return kNoRange;
    }
}

// Depends on an earlier SeekPara: the paragraph test reads the cursor's current line, and item
// only selects the layout item within it.
int32_t CTableParaCursor::CheckLine(int32_t item) {
    return IsKeisenPara() != 0 && IsLineFlagged400(item) == 0 ? kOnTable : kNotOnTable;
}

int32_t CTableParaCursor::CheckLines(int32_t first, int32_t last) {
    // This starting value is the answer for an empty span, where first is greater than last.
    int32_t result = kNotOnTable;
    for (int32_t item = first; item <= last; ++item) {
        result = CheckLine(item);
        if (result == kOnTable) break;
    }
    return result;
}

int32_t CTableParaCursor::CheckCaret() {
    CTextPos pos;
    editRoot_.GetCaret().CopyPos(pos);
    CEditLayoutState& state = editRoot_.GetLayoutState();
    const CALayoutKey key = pos.GetLayoutKey(state);
    if (!CanHoldTables(key)) return kNoTableText;
    // SeekPara returns the line it reached, so a different number means that the caret's line was
    // not found. The text must be selected before the line is sought in it.
    if (SeekLayoutKey(key, pos.ComputePage(state)) == 0 || SeekPara(pos.Line) != pos.Line) return kNotOnTable;
    return CheckLine(pos.Item);
}

// One table line anywhere in the range is enough. The text is chosen from the start position
// alone.
int32_t CTableParaCursor::CheckRanges() {
    if (range_ == nullptr) return kNoRange;
    const CTextPos& start = range_->GetStartPos();
    const CTextPos& end = range_->GetEndPos();
    CEditLayoutState& state = editRoot_.GetLayoutState();
    const CALayoutKey key = start.GetLayoutKey(state);
    if (!CanHoldTables(key)) return kNoTableText;
    if (SeekLayoutKey(key, start.ComputePage(state)) == 0) return kNotOnTable;
    const bool rectangle = range_->GetRangeType() == CRangeUnit::kTypeRectangle;
    // Every line of the range: a rectangle covers the same items of each line, other ranges
    // run from the start's item to the end's item through whole lines between.
    const int32_t lastLine = GetTable().ClampToText(end.Line);
    for (int32_t line = std::max(start.Line, 0); line <= lastLine; ++line) {
        // A line that cannot be reached or is no ruled-line paragraph is passed over, since a
        // later line may still be in a table.
        if (SeekPara(line) != line || IsKeisenPara() == 0) continue;
        const int32_t first = rectangle || line == start.Line ? start.Item : 0;
        const int32_t last = rectangle || line == end.Line ? end.Item : GetLastLineIndex();
        if (CheckLines(std::max(first, 0), last) == kOnTable) return kOnTable;
    }
    return kNotOnTable;
}

}  // namespace vlk
