// The selected frames dragged out of their sheet (see frame_drag.h).

#include "control/automation/edit/frame_drag.h"

#include "control/automation/edit/frame_selection_edit.h"
#include "control/automation/edit/frame_selection_enumerator.h"
#include "control/automation/edit/frame_steps.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/mode_object.h"
#include "control/clipboard/range_data_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/button_drop_source.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/layout/pages/layout_keys.h"
#include "platform/com/drop_source.h"
#include "platform/util/saturate.h"
#include "platform/win/drag_drop.h"
#include "platform/win/messages.h"

namespace vlk {

namespace {

// The button set of a message the host only acknowledges.
constexpr int32_t kFrameDragNoticeButton = 1;
// The key flags of a frame operation's steps share the drag's bits: Shift 4, Control 8.
constexpr uint32_t kStepKeyBits = plat::win::MK_SHIFT | plat::win::MK_CONTROL;

CFrameUnit* DraggingUnit(CEditPublic& root) {
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root);
    return unit != nullptr && unit->IsDraggingOut() && unit->IsRunning() ? unit : nullptr;
}

// The frame unit's move, given up unless a drop here completed it.
void GiveUpFrameDrag(CEditPublic& root) {
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root);
    if (unit == nullptr) return;
    unit->SetDraggingOut(false);
    if (unit->IsRunning()) static_cast<void>(unit->FinishOperation());
}

}  // namespace

bool IsFrameDragFromHere(CEditPublic& root) { return DraggingUnit(root) != nullptr; }

bool FollowFrameDragHere(CEditPublic& root, const CEditMouse::CPagePoint* at, uint32_t keyState) {
    CFrameUnit* unit = DraggingUnit(root);
    if (unit == nullptr || at == nullptr || !at->IsOnLayout()) return false;
    if (root.GetMouse().TrackCaretToPoint(*at) != 0 && at->page == unit->Page()) {
        static_cast<void>(unit->TrackPointerTo(FramePointAt(root, *at), keyState & kStepKeyBits));
    }
    return true;
}

bool DropFrameDragHere(CEditPublic& root, const CEditMouse::CPagePoint* at, uint32_t keyState) {
    if (!FollowFrameDragHere(root, at, keyState)) return false;
    CFrameUnit* unit = DraggingUnit(root);
    unit->SetDraggingOut(false);
    const int32_t committed = unit->Commit((keyState & plat::win::MK_SHIFT) != 0,
                                           (keyState & plat::win::MK_CONTROL) != 0, false);
    CompleteFrameStep(root);  // may delete the unit
    return committed == 1;
}

int32_t DragSelectedFramesOut(CEditPublic& root) {
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root);
    CFrameController* controller = FrameControllerOf(root);
    if (unit == nullptr || controller == nullptr || !unit->IsRunning()) return 0;
    const int32_t refused = controller->GetFrameSelection().IsExecutable(CFrameSelection::kCopyCommand);
    int32_t status = 0;
    plat::ComPtr<plat::IDataObject> data;
    CALayoutRect bounds;
    if (refused == 0 && controller->GetSelectionBounds(bounds) != 0) {
        // The drag holds the frames where the press took them.
        const CFrameDragHold hold{bounds.Width(), bounds.Height(),
                                  plat::SaturateInt32(int64_t{unit->StartPoint().X} - bounds.Left),
                                  plat::SaturateInt32(int64_t{unit->StartPoint().Y} - bounds.Top)};
        data = MakeFramesDataObject(root, OutermostSelectedFrames(*controller), hold, status);
    }
    if (!data) {
        static_cast<void>(unit->FinishOperation());
        static_cast<void>(unit->ReportError(refused != 0 ? refused : CFrameSelectionEdit::kFailed, kFrameDragNoticeButton));
        CompleteFrameStep(root);
        return 0;
    }
    CButtonDropSource source;
    uint32_t effect = plat::DROPEFFECT_NONE;
    unit->SetDraggingOut(true);
    const plat::HRESULT ended =
        plat::win::DoDragDrop(data.Get(), &source, plat::DROPEFFECT_COPY | plat::DROPEFFECT_MOVE, &effect);
    // A drop on this control completed the move and answered a copy: nothing more goes.
    GiveUpFrameDrag(root);
    if (ended != plat::DRAGDROP_S_DROP || effect == plat::DROPEFFECT_NONE) {
        CompleteFrameStep(root);
        return 0;
    }
    if ((effect & plat::DROPEFFECT_MOVE) == 0) {
        CompleteFrameStep(root);
        return 1;
    }
    // Moved: the frames go from here (which ends the frame selection); a deletion that fails
    // leaves them, and the host is told.
    if (CFrameSelectionEdit(root).Delete() != 0) {
        static_cast<void>(root.GetControl().ConfirmInstruction(CFrameSelectionEdit::kFailed, kFrameDragNoticeButton));
        CompleteFrameStep(root);
    }
    return 1;
}

}  // namespace vlk
