/*
 * Gives the edit operations of the edit cursor their common groundwork: permission, a current
 * caret, the undo step and the class of the place being edited. An edit reports the caret's new
 * character index through NotifyCaretText, which only marks the caret stale; the next PrepareCaret
 * turns that index back into a line and item. Refusals leave an error code in the cursor and
 * answer 0, so a caller has to read the code before another operation clears or overwrites it.
 */
#include "control/editing/caret_modes.h"
#include "control/editing/edit_para_cursor.h"

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"

namespace vlk {

namespace {

// The function mode in which the document's proofreading object follows every edit.
constexpr int32_t kProofreadingMode = 9;

}  // namespace

CEditParaCursor::CEditParaCursor(CEditLayoutState& state) : CParaCursor(state) {}

CEditParaCursor::~CEditParaCursor() = default;

void CEditParaCursor::SetEditError(int32_t code) { SetError(code); }

// Success leaves any earlier error code in place, since nothing here clears it.
int CEditParaCursor::CheckEditingAllowed() {
    const int32_t mode = state_.GetControl().GetFunctionMode();
    if (mode != 1 && mode != 9 && mode != 14) {
        SetEditError(edit_error::kNotEditingMode);
        return 0;
    }
    CEditPublic* root = state_.GetEditRoot();
    if (root != nullptr && (root->GetMouse().IsDragging(1) || root->GetMouse().IsDragging(3))) {
        SetEditError(edit_error::kMouseDragging);
        return 0;
    }
    return 1;
}

int CEditParaCursor::PrepareCaret(CEditCaret& caret) {
    // An edit that moved the caret's character index left its position stale: the caret goes
    // back onto its index before anything reads its line and item.
    if ((caret.GetState2() & caret_state2::kStale) != 0) ReplaceCaretAfterEdit(caret);
    // Read only after the re-placing above, because the layout key and page are both worked out
    // from this position.
    const CTextPos& position = caret.GetPosition();
    if (SeekLayoutKey(position.GetLayoutKey(state_), position.ComputePage(state_)) == 0) {
        SetEditError(edit_error::kCaretTextUnavailable);
        return 0;
    }
    return 1;
}

void CEditParaCursor::FlushTypeAhead() {
    if (CEditPublic* root = state_.GetEditRoot()) static_cast<void>(root->FlushTypeAhead());
}

// The step's result is dropped, so an edit goes on without a journal or when no step was stored.
void CEditParaCursor::StoreUndoForEdit() {
    if (CUndoJournal* journal = state_.GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    CEditPublic* root = state_.GetEditRoot();
    if (root != nullptr && state_.GetControl().GetFunctionMode() == kProofreadingMode) {
        root->DocumentSite().NotifyProofreadingEdit();
    }
}

bool CEditParaCursor::IsFieldMode() { return (DocumentStateWord() & IEditDocumentSite::kFieldModeBit) != 0; }
bool CEditParaCursor::IsCorrectionMode() {
    return correctionForced_ || (DocumentStateWord() & IEditDocumentSite::kCorrectionModeBit) != 0;
}
bool CEditParaCursor::IsEditingDisapproved() { return (DocumentStateWord() & IEditDocumentSite::kDisapproveEditingBit) != 0; }

// The first match wins: in correction mode, element 0 right after a date field gives
// kPlaceCorrection, while element 2 goes on to the field and table tests. SeekPara comes first
// because those tests read the current line.
int32_t CEditParaCursor::GetPlaceClass(int32_t item, int32_t line, int32_t element) {
    SeekPara(line);
    if (IsCorrectionMode() && element == 0) return kPlaceCorrection;
    if (ClassifyFieldKind(FieldKindBefore(item, element), 0) == 1) return kPlaceInputField;
    if (IsKeisenPara() != 0) return kPlaceKeisen;
    return kPlacePlain;
}

bool CEditParaCursor::IsCaretText(const CEditCaret& caret) {
    // Without the null test, two missing layouts would compare equal and pass for the same text.
    return GetAreaLayout() != nullptr && access_.GetAreaLayout(caret.GetPosition().TextId) == GetAreaLayout();
}

void CEditParaCursor::NotifyCaretText(int32_t position) {
    CEditPublic* root = state_.GetEditRoot();
    if (root == nullptr || position == -1) return;
    CEditCaret& caret = root->GetCaret();
    if (!IsCaretText(caret)) return;
    if (caret.GetCaretKind() != caret_kind::kText && caret.GetFunctionMode() != caret_mode::kRectangleUnit) return;
    // Only the index moves here: if it goes from 12 to 15, the line and item still describe 12
    // until the caret is re-placed.
    caret.GetPosition().CharIndex = position;
    caret.SetState2Bits(caret_state2::kStale);
}

int CEditParaCursor::CheckInsertInText(const CALayoutKey& key, int32_t page, int32_t item, int32_t line, int32_t element) {
    ClearError();
    if (SeekLayoutKey(key, page) == 0) {
        SetEditError(edit_error::kLineUnavailable);
        return 0;
    }
    return CheckInsert(item, line, element);
}

int CEditParaCursor::CheckBreakInText(const CALayoutKey& key, int32_t page, int32_t item, int32_t line, int32_t element,
                                      int32_t kind) {
    // Cleared first, so that a code found afterwards comes from this check; the seek below is not
    // undone here.
    ClearError();
    if (SeekLayoutKey(key, page) == 0) {
        SetEditError(edit_error::kLineUnavailable);
        return 0;
    }
    return CheckBreak(item, line, element, kind);
}

}  // namespace vlk
