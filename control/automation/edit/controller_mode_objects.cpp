// The controller's side of the mode objects: making them for the caret and answering for them.

#include <optional>

#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/field_text_edit.h"
#include "control/automation/edit/frame_drag.h"
#include "control/automation/edit/frame_selection_edit.h"
#include "control/automation/edit/frame_steps.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/keisen_make_object.h"
#include "control/automation/edit/keisen_modify_object.h"
#include "control/automation/edit/mode_object.h"
#include "control/automation/edit/rect_unit.h"
#include "control/automation/edit/rect_unit_object.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"

namespace vlk {

void CEditController::RefreshDocInfoField(CParaCursor& /*cursor*/, int32_t position) {
    CFieldTextEdit edit(root_);
    static_cast<void>(edit.ReapplyField(position));
}

plat::ComPtr<kelto::CDispatchPart> CEditController::MakeKeisenMakeObject() { return MakeKeisenMakeDispatch(root_); }

plat::ComPtr<kelto::CDispatchPart> CEditController::MakeKeisenModifyObject(int32_t execMode) {
    return MakeKeisenModifyDispatch(root_, execMode);
}

// Works only while the caret's current mode object is a rectangle unit: the mode has to be
// switched first, otherwise the result is empty. The dispatch object is made only after the unit
// has started.
plat::ComPtr<kelto::CDispatchPart> CEditController::MakeRectUnitManager(int32_t kind) {
    CRectUnit* unit = CurrentModeObject<CRectUnit>(root_);
    if (unit == nullptr) return {};
    if (unit->StartAtCaret(kind) == 0) {
        // A unit that could not start must not keep its mode, so the caret goes back to normal.
        // The unit pointer is not used after this call.
        ReturnToNormalMode(root_);
        return {};
    }
    return MakeRectUnitDispatch(root_);
}

// The caller owns the new object; the controller keeps no pointer to it here.
std::unique_ptr<IEditModeObject> CEditController::MakeModeObject(int32_t caretMode) {
    return MakeEditModeObject(root_, caretMode, keisenEngineMaker_);
}

int32_t CEditController::RunModeObjectCommand(uint32_t command) {
    // The frame modes' copy, cut and delete keys act on the selection; the frame unit then ends.
    if (CurrentModeObject<CFrameUnit>(root_) != nullptr) {
        // An empty optional means that the command is not one of the selection's, and it goes on
        // to the mode object below. A value of 0 is an answer too and ends the search.
        if (const std::optional<int32_t> done = CFrameSelectionEdit(root_).RunKeyCommand(command)) return *done;
    }
    IModeCommandTarget* object = CurrentModeObject<IModeCommandTarget>(root_);
    return object != nullptr ? object->RunCommand(command) : 0;
}

// Stage 0 is also the answer when no frame unit is current, so 0 alone does not show that the
// frame mode is on.
int32_t CEditController::FrameStage() const {
    const CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_);
    return unit != nullptr ? unit->GetStage() : 0;
}

int32_t CEditController::FrameSubMode() const {
    const CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_);
    return unit != nullptr ? unit->GetSubMode() : 0;
}

void CEditController::DragFramesOut() { static_cast<void>(DragSelectedFramesOut(root_)); }

int32_t CEditController::DeleteSelectedFrames() { return CFrameSelectionEdit(root_).DeleteSelection() ? 1 : 0; }

// CanDeleteFrame relies on this to refuse deleting a frame while an operation is under way.
bool CEditController::IsFrameOperationRunning() const {
    const CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_);
    return unit != nullptr && unit->IsRunning();
}

bool CEditController::IsFrameBeingEdited() const {
    const CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_);
    return unit != nullptr && unit->IsEditing();
}

bool CEditController::IsRuledTrackRunning() const {
    const CKeisenCursor* cursor = CurrentModeObject<CKeisenCursor>(root_);
    return cursor != nullptr && cursor->IsTracking();
}

bool CEditController::IsMoveCursorOn() const {
    return root_.GetCaret().GetMoveCursorMode() == CEditCaret::kMoveCursorOn;
}

// Answers 1 even when no frame unit is current; there is then simply nothing to redraw.
int32_t CEditController::PlaceAtPoint(int32_t /*x*/, int32_t /*y*/) {
    // The caret holds the point already: the unit takes it from there.
    if (CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_)) unit->DrawFeedback(0);
    return 1;
}

int32_t CEditController::MoveInFrameMode(int32_t code) {
    constexpr int32_t kLastArrow = 3;
    // Codes 0 to 3 are passed on as arrows; -1 or 4 answers 0 without touching the frames.
    return code >= 0 && code <= kLastArrow ? FrameArrow(root_, code) : 0;
}

}  // namespace vlk
