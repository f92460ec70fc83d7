// The frame unit's make of a frame (sub-mode 1): the frame controller's creation tracker begun,
// followed and ended by the pointer or by a script's start and end at the caret; the frame is
// made once the control has left the frame creation, with the caret back in the text.

#include <memory>

#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/mode_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_tracker.h"

namespace vlk {

namespace {

// The button set of a refusal the host only acknowledges.
constexpr int32_t kAcknowledge = 1;

}  // namespace

bool CFrameUnit::IsOperationActive() const {
    return subMode_ == kCreation && tracker_ != nullptr && tracker_->GetState() == CFrameTracker::kTracking;
}

int32_t CFrameUnit::BeginCreation(const CALayoutPoint& point, int32_t page, bool report) {
    CFrameController* controller = FrameController();
    if (subMode_ != kCreation || controller == nullptr || IsOperationActive()) return 0;
    tracker_ = controller->CreateTracker();
    if (tracker_ == nullptr) return 0;
    start_ = point;
    currentPoint_ = point;
    page_ = page;
    tracker_->OnStart();
    const int32_t refused = tracker_->Begin(point, page, false, false);
    if (refused != 0) {
        tracker_.reset();
        controller->SetPendingError(static_cast<uint32_t>(refused));
        if (report) static_cast<void>(ReportError(refused, kAcknowledge));
        return 0;
    }
    running_ = 1;
    Control().SetStatusFlag(kOperationFlag);
    Lock(true);
    controller->RecordModeStart(page, point);
    return 1;
}

int32_t CFrameUnit::TrackCreation(const CALayoutPoint& point, int32_t page) {
    if (!IsOperationActive() || tracker_->Move(point, page, false, false) != 0) return 0;
    currentPoint_ = point;
    return 1;
}

int32_t CFrameUnit::EndCreation(const CALayoutPoint& point, int32_t page) {
    CFrameController* controller = FrameController();
    if (!IsOperationActive() || controller == nullptr) return 0;
    std::unique_ptr<CFrameTracker> tracker = std::move(tracker_);
    running_ = 0;
    const int32_t refused = tracker->End(point, page, false, false);
    CEditPublic& root = root_;
    endingCreation_ = true;
    // The caret goes back to the text, where the new frame is anchored; this unit goes.
    ReturnToNormalMode(root);
    int32_t made = 0;
    if (refused != 0) {
        controller->SetPendingError(static_cast<uint32_t>(refused));
    } else {
        made = controller->FinishOperation(*tracker);
    }
    controller->EndOperation();
    return made;
}

void CFrameUnit::ToggleOperation(int32_t /*flags*/) {
    const CEditCaret& caret = root_.GetCaret();
    const CALayoutPoint point = caret.GetPoint();
    const int32_t page = caret.GetPosition().Page;
    if (IsOperationActive()) {
        static_cast<void>(EndCreation(point, page));  // deletes this unit
        return;
    }
    static_cast<void>(BeginCreation(point, page, false));
}

}  // namespace vlk
