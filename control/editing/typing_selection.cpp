// Typing over a selection: the caret's open range goes before the typed units or the break
// that replace it.
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_setup.h"

namespace vlk {

namespace {

// Control function mode 9 keeps selections out of edits.
constexpr int32_t kNoSelectionEditMode = 9;

}  // namespace

bool CEditCaret::HasSelectionToReplace(int32_t flag) {
    CVireonControl& control = GetControl();
    if (control.GetFunctionMode() == kNoSelectionEditMode) return false;
    const bool switchOn = control.GetSelectionEdit() == 1;
    const bool listed = root_.GetRanges().GetCount() > 0;
    if (flag == 0 && switchOn && !listed && root_.GetEditSetup().GetReplaceSelected() && HasOpenRange()) return true;
    if (flag == 1 && switchOn) return HasOpenRange() || listed;
    static_cast<void>(CancelRange(kCancelListed, 0));
    return false;
}

int CEditParaCursor::ClearSelectionForEdit(CEditCaret& caret) {
    const CRangeUnit* range = caret.GetCurrentRange();
    CVireonControl& control = state_.GetControl();
    if (range == nullptr || !range->IsOpen() || range->GetRangeType() == CRangeUnit::kTypeRectangle) {
        control.Beep();
        SetEditError(edit_error::kRangeTypeFive);
        return 0;
    }
    const int32_t start = range->GetStartPos().CharIndex;
    const int32_t end = range->GetEndPos().CharIndex;
    if ((caret.GetState() & caret_state::kEditPending) != 0) caret.RestoreAfterEdit();
    StoreUndoForEdit();
    caret.DropCurrentRange();
    // Correction mode keeps the selected text inside a deletion mark; the caret goes after it.
    if (IsCorrectionMode()) {
        int32_t caretIndex = -1;
        if (start < 0 || end <= start || !IsCaretText(caret) || MarkSpanDeleted(start, end - start, false, caretIndex) == 0) {
            if (GetError() == edit_error::kNone) SetEditError(edit_error::kRemovalFailed);
            control.Beep();
            return 0;
        }
        NotifyCaretText(caretIndex);
        ReplaceCaretAfterEdit(caret);
        return 1;
    }
    const int32_t line = start >= 0 && IsCaretText(caret) ? SeekCharIndex(start) : -1;
    // The anchors of page references in the selection go with its text.
    if (line < 0 || end <= start || DeleteElements(start, end - start, PageAnchors::kTaken) == 0) {
        SetEditError(edit_error::kRemovalFailed);
        control.Beep();
        return 0;
    }
    static_cast<void>(RelayoutParas(line, -1));
    NotifyCaretText(start);
    ReplaceCaretAfterEdit(caret);
    return 1;
}

}  // namespace vlk
