// The frame controller's operations and the frames made by dragging (see frame_controller.h):
// the operation kind and pending error of a make, the creation tracker, and the frame made at
// the tracker's rectangle, anchored at its begin point; with the display services a frame change
// calls.

#include <memory>

#include "control/core/shell/control_events.h"
#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_tracker.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_descriptor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

namespace {

constexpr int32_t kFrameCreationMode = 3;
// The status flags of a tracking operation and of the host lock.
constexpr int32_t kTrackingFlag = 26;
constexpr int32_t kLockFlag = 131;
// The refusal of a make that failed for another reason than its place.
constexpr uint32_t kMakeFailed = 0x0101000A;

bool IsMakeKind(int32_t kind) {
    return kind == CFrameController::kMakeLayoutBox || kind == CFrameController::kMakeMergeField ||
           kind == CFrameController::kMakeEmbeddedObject;
}

}  // namespace

void CFrameController::BeginOperation(int32_t kind) {
    lastCreated_ = -1;
    positionRecorded_ = false;
    if (IsMakeKind(kind)) static_cast<void>(control_.SetFunctionMode(kFrameCreationMode));
    operationKind_ = kind;
}

bool CFrameController::CancelMakeOperation() {
    if (pendingError_ == 0) return false;
    control_.SetLastError(static_cast<int32_t>(pendingError_));
    pendingError_ = 0;
    return true;
}

std::unique_ptr<CFrameTracker> CFrameController::CreateTracker() {
    if (!IsMakeKind(operationKind_)) return nullptr;
    auto tracker = std::make_unique<CFrameCreateTracker>(*this, setup_);
    tracker->Reset();
    tracker->SetMinimumSize(kMinimumMakeExtent, kMinimumMakeExtent);
    return tracker;
}

int CFrameController::FinishOperation(CFrameTracker& tracker) {
    int made = 0;
    if (operationKind_ == kMakeLayoutBox || operationKind_ == kMakeMergeField) made = MakeFrameFromTracker(tracker);
    const bool madeTextFrame = made == 1;
    if (operationKind_ == kMakeEmbeddedObject && makeItem_ != nullptr) made = MakeOleFrameFromTracker(tracker);
    DropMakeItem();
    if (madeTextFrame) {
        CFrameTrackingEnd end;
        end.mode = operationKind_;
        end.page = tracker.GetPage();
        end.point = tracker.GetCurrentPoint();
        RecordTracking(end);
    }
    setup_.ResetMake();
    operationKind_ = kNoOperation;
    return made;
}

void CFrameController::EndOperation() {
    if (IsMakeKind(operationKind_)) {
        DropMakeItem();
        setup_.ResetMake();
        if (control_.TestStatusFlag(kLockFlag)) {
            control_.FireEventValues(event_id::kLock, {0, 0});
            control_.ClearStatusFlag(kLockFlag);
        }
    }
    control_.ClearStatusFlag(kTrackingFlag);
    operationKind_ = kNoOperation;
}

int CFrameController::MakeFrameFromTracker(const CFrameTracker& tracker, CVadFrameInfo* item) {
    if (tracker.GetState() != CFrameTracker::kEnded || tracker.GetRects().empty() || caretSite_ == nullptr) {
        pendingError_ = CFrameTracker::kWrongState;
        return 0;
    }
    const CALayoutRect target = tracker.GetRects().front();
    CFrameDescriptor record;
    record.Kind = setup_.GetMakeKind();
    setup_.FillFrameSpec(record);
    record.Width = target.Width();
    record.Height = target.Height();
    // The anchor goes where the drag began, in the box the tracker found.
    if (!caretSite_->PlaceCaretInBox(tracker.GetPage(), tracker.GetCurrentPoint(), tracker.GetAnchorBox())) {
        pendingError_ = kMakeFailed;
        return 0;
    }
    if (const uint32_t refused = caretSite_->CheckAnchorAtCaret(record.Type); refused != 0) {
        pendingError_ = refused;
        return 0;
    }
    // The frame, its anchor and its place are one undo step.
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    if (item != nullptr) record.Kind = CDocFrame::kEmbeddedObject;
    if (CreateFrameObject(record, item) == 0) {
        pendingError_ = kMakeFailed;
        return 0;
    }
    const int32_t frame = record.FrameIndex;
    if (!caretSite_->AnchorAtCaret(frame, record.Type)) {
        static_cast<void>(frames_.DeleteFrame(frame));
        pendingError_ = kMakeFailed;
        return 0;
    }
    static_cast<void>(layout_.RefreshFrame(frame));
    // A frame placed by offsets is moved by what its first place misses the rectangle by; a
    // character-anchored frame stands in its line.
    CALayoutRect placed;
    if (record.Type != CFrameTracker::kCharacterAnchor && layout_.GetFrameRect(frame, placed) != 0 && !(placed == target)) {
        PlaceFrameAtRect(frame, placed, target);
    }
    RedrawFrame(frame);
    static_cast<void>(Refresh(0));
    lastCreated_ = frame;
    return 1;
}

int CFrameController::Refresh(int32_t /*value*/) {
    if (IsOffscreenInstance()) return 1;
    if (View().IsDraftView()) return 1;
    View().RefreshViews();
    return 1;
}

int CFrameController::GetCaretPoint(CALayoutPoint& out) const {
    IEditRootLink::CaretBox box;
    const IEditRootLink* root = control_.GetEditRoot();
    out = root != nullptr && root->GetCaretBox(box) ? CALayoutPoint{box.x, box.y} : CALayoutPoint{};
    return 1;
}

int CFrameController::FindFrameOnPage(int32_t frame, int32_t page, CALayoutKey& out) const {
    if (layout_.FindFrameObject(frame) == nullptr) return 0;
    const CALayoutObject* box = layout_.FindObjectOnPage(page, layout_.MakeFrameKey(frame));
    if (box == nullptr) return 0;
    out = box->GetKey();
    return 1;
}

int CFrameController::ScrollToFrame(int32_t frame) {
    const CALayoutObject* box = layout_.FindFrameObject(frame);
    const int32_t page = layout_.GetFramePage(frame);
    if (box == nullptr || page < 0) return 0;
    CALayoutRect rect;
    if (layout_.GetFrameRect(frame, rect) != 0 && View().CentrePageRect(page, rect)) return 1;
    View().ScrollToLayoutPoint(page, box->GetKey(), 0, 0);
    return 1;
}

}  // namespace vlk
