// Typing in a cell of a ruled-line table. The units go in and the row is laid out again whole;
// the place after them is kept by the table's layout meanwhile, since laying the row out may
// move the cell's text on into its next row line or make a new row in front of it, and the
// caret goes there.
#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_redraw.h"

namespace vlk {

int CEditParaCursor::InsertInKeisen(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                    std::span<const CTextAttrRecord> records, int32_t element) {
    SeekPara(line);
    const int32_t position = FindPosNear(item, element);
    int32_t cellStart = -1;
    int32_t cellEnd = -1;
    if (position < 0 || !FindCellAround(line, position, cellStart, cellEnd)) {
        SetEditError(edit_error::kInvalidItem);
        return 0;
    }
    CEditRedrawHints hints{};
    hints.FullLines = 1;
    hints.CompareSpan = 1;
    CEditRedrawTracker tracker;
    tracker.Begin(*this, line, item, hints, pendingRelayout_.HasPending());
    const auto count = static_cast<int32_t>(units.size());
    const bool marked = MarkKeisenCaretIndex(line, position, count);
    SeekPara(line);
    const int32_t inserted = InsertCharsAndAttrs(position, count, units.data(), records.data(), false);
    if (inserted <= 0) {
        static_cast<void>(TakeKeisenCaretIndex());
        return 0;
    }
    static_cast<void>(RelayoutParasKeisen(line, line));
    const int32_t kept = marked ? TakeKeisenCaretIndex() : -1;
    const int32_t index = kept >= 0 ? kept : position + inserted;
    NotifyCaretText(index);
    caret.HideCaret();
    PlaceCaretAfterKeisenEdit(caret, cellStart, index);
    if (caret.GetCharIndex() < index) RefreshImeContext();
    hints.RedrawToEnd = 1;
    tracker.Finish(*this, hints, caret.GetParaIndex(), -1);
    caret.ShowCaret();
    return 1;
}

}  // namespace vlk
