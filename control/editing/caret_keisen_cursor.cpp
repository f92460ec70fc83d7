// The caret's ruled-line members: the object of caret mode 2 reached through its face, the
// engine's units and bounds kept in the caret, and the ICursor position properties.

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_keisen_cursor.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"

namespace vlk {

namespace {

// Passes the caret's ruled-line work to the object that serves caret mode 2. Each track, commit,
// finish and cancel call fetches that object anew through one lookup, unpacks the key flags where
// the step needs them, and answers 0 when there is no object. Cancelling also takes the control
// out of the mode. The unit codes are the exception: they are packed into the caret's own state
// word without asking the object.
bool HasKey(int32_t keyFlags, int32_t key) { return (keyFlags & key) != 0; }

}  // namespace

IKeisenCursorObject* CEditCaret::GetKeisenCursor() const {
    if (mode_ != caret_mode::kRuledLine) return nullptr;
    // The cast gives null both for an empty holder and for a mode object without this face, so
    // callers have a single null test to make.
    return dynamic_cast<IKeisenCursorObject*>(modeObject_.get());
}

// Without requireDrag, an operation of any kind counts as long as it tracks. With it, the
// operation must also be of kind 2 while the mouse drags with button 1.
bool CEditCaret::IsKeisenTracking(bool requireDrag) {
    const IKeisenCursorObject* cursor = GetKeisenCursor();
    if (cursor == nullptr || !cursor->IsTracking()) return false;
    if (!requireDrag) return true;
    constexpr int32_t kEraseOperation = 2;
    return cursor->GetOperationKind() == kEraseOperation && root_.GetMouse().IsDragging(1);
}

int32_t CEditCaret::BeginKeisenTrack(int32_t button, int32_t keyFlags) {
    IKeisenCursorObject* cursor = GetKeisenCursor();
    if (cursor == nullptr) return 0;
    // The flags are tested bit by bit: keyFlags 12 (4 + 8) passes shift and control as true and
    // middle as false.
    return cursor->BeginTrack(*this, HasKey(keyFlags, keisen_keys::kShift), HasKey(keyFlags, keisen_keys::kControl),
                              HasKey(keyFlags, keisen_keys::kMiddle), button);
}

int32_t CEditCaret::ApplyKeisenState() {
    IKeisenCursorObject* cursor = GetKeisenCursor();
    return cursor != nullptr ? cursor->ApplyEngineState() : 0;
}

int32_t CEditCaret::KeisenCommitStep(int32_t value) {
    IKeisenCursorObject* cursor = GetKeisenCursor();
    return cursor != nullptr ? cursor->CommitStep(*this, value) : 0;
}

int32_t CEditCaret::EndKeisenTrack(int32_t button, int32_t keyFlags) {
    IKeisenCursorObject* cursor = GetKeisenCursor();
    if (cursor == nullptr) return 0;
    return cursor->Finish(*this, HasKey(keyFlags, keisen_keys::kShift), HasKey(keyFlags, keisen_keys::kControl),
                          HasKey(keyFlags, keisen_keys::kMiddle), button);
}

int32_t CEditCaret::LeaveKeisenMode() {
    IKeisenCursorObject* cursor = GetKeisenCursor();
    // A refused cancel returns before the mode is touched, so the operation and its object stay as
    // they are.
    if (cursor == nullptr || cursor->Cancel(*this) == 0) return 0;
    // Function mode 1 deletes the object; the caret is placed again where it stands.
    constexpr int32_t kNormalMode = 1;
    // The object may be gone after this call, so cursor must not be used below it.
    static_cast<void>(GetControl().SetFunctionMode(kNormalMode));
    static_cast<void>(RefreshCaret());
    return 1;
}

void CEditCaret::SetKeisenUnitCodes(int32_t columnCode, int32_t lineCode) {
    // Both fields are cleared before the new codes are merged, leaving the other state bits alone.
    // Column code 1 becomes 0x10 and line code 2 becomes 0x80; the masks then drop whatever does
    // not fit, so a large code cannot spill into neighbouring bits.
    state_ = (state_ & ~(caret_state::kKeisenColumnUnit | caret_state::kKeisenLineUnit)) |
             ((static_cast<uint32_t>(columnCode) << 4) & caret_state::kKeisenColumnUnit) |
             ((static_cast<uint32_t>(lineCode) << 6) & caret_state::kKeisenLineUnit);
}

void CEditCaret::PutKeisenLinePositionProp(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    IKeisenCursorObject* cursor = GetKeisenCursor();
    // Only the value 1 selects the first position; 0, 2 or any other number selects the second.
    const bool second = args.GetPutValue()->ToLong() != 1;
    result.SetBool(cursor != nullptr && cursor->SetLinePosition(second) != 0 ? 1 : 0);
}

void CEditCaret::PutKeisenColumnPositionProp(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    IKeisenCursorObject* cursor = GetKeisenCursor();
    const bool second = args.GetPutValue()->ToLong() != 1;
    result.SetBool(cursor != nullptr && cursor->SetColumnPosition(second) != 0 ? 1 : 0);
}

}  // namespace vlk
