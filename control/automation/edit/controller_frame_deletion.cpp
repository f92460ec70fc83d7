// The frames whose anchors an edit deletes: the engine asks the controller whether each may go
// and has it delete them, through the document's frame controller; and the selection of a frame
// that the frame controller asks for.

#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/frame_steps.h"
#include "control/editing/edit_layout_state.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

CFrameController* FrameControllerOf(CEditPublic& root) {
    if (!root.IsControlLive()) return nullptr;
    CDocumentModel* model = GetDocumentModel(root.GetControl());
    return model != nullptr ? model->GetFrameController() : nullptr;
}

}  // namespace

bool CEditController::CanDeleteFrame(int32_t frameIndex) {
    const CFrameController* frames = FrameControllerOf(root_);
    return frames != nullptr && !IsFrameOperationRunning() && frames->CanDeleteFrame(frameIndex);
}

bool CEditController::DeleteFrame(int32_t frameIndex) {
    CFrameController* frames = FrameControllerOf(root_);
    return frames != nullptr && frames->DeleteFrame(frameIndex) != 0;
}

bool CEditController::MarkFrameOnPage(int32_t frame, bool toggle) {
    const CFrameController* frames = FrameControllerOf(root_);
    // The frame unit's answer counts the marks left, not this frame: the layout decides.
    CALayoutRect rect;
    if (frames == nullptr || root_.GetLayoutState().GetLayoutManager().GetFrameRect(frame, rect) == 0) return false;
    static_cast<void>(FrameOpAtPage(root_, frame, toggle));
    // The last frame toggled off: the control leaves the frame function mode.
    if (frames->GetFrameSelection().GetCount() == 0) CompleteFrameStep(root_);
    return true;
}

}  // namespace vlk
