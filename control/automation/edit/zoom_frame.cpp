// The zoom frame: its state machine, the frame following the caret, the zoom on release and the
// zoom restored on cancel.

#include "control/automation/edit/zoom_frame.h"

#include <algorithm>
#include <cstdlib>

#include "platform/util/saturate.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/view/feedback/tracker_list.h"
#include "control/view/feedback/zoom_tracker.h"

namespace vlk {

namespace {

constexpr uint32_t kConfirmCommand = 33016;
constexpr int32_t kEndCommand = 33021;
// The smaller divisor gives the larger size, so this one is for the maximum and 800 for the
// minimum. At zoom 100 and a client width of 800 the frame may be 100 to 3200 wide.
constexpr uint32_t kMaxDivisor = 25;
constexpr uint32_t kMinDivisor = 800;
constexpr int32_t kDraftFitZoom = 2;
constexpr int32_t kImageFitZoom = 8;

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return std::max(low, std::min(value, high)); }

// A size from the zoom and a client extent, as unsigned integers (a negative extent counts as 0).
int32_t SizeOf(uint32_t zoom, int32_t extent, uint32_t divisor) {
    // The zoom is widened before multiplying, so the product is formed in 64 bits and cannot wrap;
    // the cap below keeps the narrowing in range.
    const uint64_t size = static_cast<uint64_t>(zoom) * static_cast<uint32_t>(std::max(extent, 0)) / divisor;
    return static_cast<int32_t>(std::min<uint64_t>(size, INT32_MAX));
}

// A minimum extent of the frame: the pane zooms by dividing by the frame, which is never empty.
int32_t MinimumOf(int32_t extent) { return std::max(extent, 1); }

}  // namespace

// Only the mark is removed here; the zoom and the status flag are restored by Finish or Cancel.
// While a mark exists the pane must still be alive, since RemoveTracker asks it for its list.
CZoomFrame::~CZoomFrame() { RemoveTracker(); }

// An idle frame is left alone: after Confirm, a Cancel here would put the old zoom back over the
// new one.
void CZoomFrame::Finish() {
    if (state_ != kIdle) Cancel();
}

// Outside the draft screen type the paper index equals the page index: page 3 gives {3, 3}, in
// draft {3, 0}. It relies on draft_, so StartZoom must have run.
CZoomTrackPoint CZoomFrame::CaretPlace(const CEditCaret& caret) const {
    const int32_t page = caret.GetPosition().Page;
    return {page, draft_ != 0 ? 0 : page};
}

int32_t CZoomFrame::StartZoom(IZoomFramePane* pane, int32_t kind, const CZoomTrackPoint* place,
                              const CALayoutRect* rect) {
    if (pane == nullptr) return 0;
    CVireonControl& control = root_.GetControl();
    control.SetStatusFlag(kZoomingFlag);
    pane_ = pane;
    draft_ = pane->IsDraft() ? 1 : 0;
    // These two values are what Cancel puts back; zoom_ also scales the size limits below.
    zoom_ = pane->Zoom();
    savedZoomKind_ = pane->ZoomKind();
    const int32_t width = pane->ClientWidth();
    const int32_t height = pane->ClientHeight();
    maxWidth_ = SizeOf(zoom_, width, kMaxDivisor);
    maxHeight_ = SizeOf(zoom_, height, kMaxDivisor);
    if (kind == 1) {
        const int32_t entered = SetState(kWaitFirstPress);
        minWidth_ = MinimumOf(SizeOf(zoom_, width, kMinDivisor));
        minHeight_ = MinimumOf(SizeOf(zoom_, height, kMinDivisor));
        static_cast<void>(root_.GetCaret().RefreshCaret());
        // The state is tested again because the guidance event and the caret refresh ran after it
        // was entered and may have ended the zoom.
        if (entered != 0 && state_ == kWaitFirstPress) return 1;
        RefuseStart();
        return 0;
    }
    if (SetState(kMovingFixed) == 0) {
        RefuseStart();
        return 0;
    }
    // State 3 was already entered, so going back to idle is needed to send guidance 0 and remove a
    // mark that SetState made.
    if (rect == nullptr || place == nullptr) {
        static_cast<void>(SetState(kIdle));
        RefuseStart();
        return 0;
    }
    // For a frame of fixed size the minimum fields hold that size itself; Follow builds the moving
    // rectangle from them.
    minWidth_ = MinimumOf(rect->Width());
    minHeight_ = MinimumOf(rect->Height());
    first_ = {rect->Left, rect->Top};
    second_ = {rect->Right, rect->Bottom};
    firstPlace_ = *place;
    secondPlace_ = *place;
    // The corners are complete before the caret is placed, because placing it can bring Follow in,
    // which compares against them.
    ShowTracker();
    // The sum is taken in 64 bits: edges of 2000000000 and 2100000000 add up to more than 32 bits
    // hold, though their middle fits.
    const int32_t x = static_cast<int32_t>((static_cast<int64_t>(rect->Left) + rect->Right) / 2);
    const int32_t y = static_cast<int32_t>((static_cast<int64_t>(rect->Top) + rect->Bottom) / 2);
    static_cast<void>(root_.GetCaret().PlaceAtPoint(x, y, 0, 0));  // a refused place leaves the caret
    return 1;
}

void CZoomFrame::RefuseStart() {
    // A refused start leaves no zoom running: the flag goes unless a zoom was already under way.
    if (state_ == kIdle) root_.GetControl().ClearStatusFlag(kZoomingFlag);
}

// Idle can be entered from each state. The new state is stored before the guidance event fires, so
// code reached from the event already reads it.
int32_t CZoomFrame::SetState(int32_t state) {
    if (state == state_) return 1;
    if ((state == kWaitFirstPress && state_ != kIdle) || (state == kDragging && state_ != kWaitFirstPress) ||
        (state == kMovingFixed && state_ != kIdle)) {
        return 0;
    }
    state_ = state;
    CVireonControl& control = root_.GetControl();
    switch (state) {
        case kIdle:
            if (tracker_ != nullptr) {
                control.FireGuidance(0);
                RemoveTracker();
            }
            break;
        case kWaitFirstPress: control.FireGuidance(2); break;
        case kDragging:
        case kMovingFixed:
            control.FireGuidance(state == kDragging ? 3 : 4);
            // A pane without a mark list does not stop the change of state; the frame then works
            // without a visible mark.
            if (tracker_ == nullptr && pane_ != nullptr && pane_->Trackers() != nullptr) {
                tracker_ = pane_->Trackers()->Create(pane_->SheetId(), kTrackerKind);
            }
            break;
        default: break;
    }
    return 1;
}

// The pointer is cleared at the end, so a second call, such as the destructor's after Cancel, does
// nothing.
void CZoomFrame::RemoveTracker() {
    if (tracker_ == nullptr) return;
    tracker_->Hide();
    if (pane_ != nullptr && pane_->Trackers() != nullptr) static_cast<void>(pane_->Trackers()->Remove(tracker_));
    tracker_ = nullptr;
}

void CZoomFrame::ShowTracker() {
    auto* zoom = dynamic_cast<CAZoomTracker*>(tracker_);
    if (zoom == nullptr) return;
    // Corners on different papers are refused: the mark keeps the rectangle it had.
    static_cast<void>(zoom->SetZoomRect({first_.X, first_.Y, DrawHint{0, firstPlace_.Paper}},
                                        {second_.X, second_.Y, DrawHint{0, secondPlace_.Paper}}));
    zoom->Show();
}

// Example with a minimum of 100 by 50, a maximum of 3200 by 1600, the first corner at (0, 0) and
// the point at (300, -100): the extents 300 and 100 are 3 and 2 times their minimums, so the width
// leads, the height becomes 150 and the result is (300, -150).
CALayoutPoint CZoomFrame::DragCorner(const CALayoutPoint& first, const CALayoutPoint& point, int32_t minWidth,
                                     int32_t minHeight, int32_t maxWidth, int32_t maxHeight) {
    const int64_t rawDx = std::llabs(static_cast<int64_t>(point.X) - first.X);
    const int64_t rawDy = std::llabs(static_cast<int64_t>(point.Y) - first.Y);
    // std::clamp needs its upper bound to be no less than the lower, hence the inner maximum.
    int64_t dx = std::clamp<int64_t>(rawDx, minWidth, std::max(minWidth, maxWidth));
    int64_t dy = std::clamp<int64_t>(rawDy, minHeight, std::max(minHeight, maxHeight));
    // The proportions follow the minimum size; a zero minimum has none to keep.
    if (minWidth > 0 && minHeight > 0) {
        if (static_cast<double>(dy) / minHeight > static_cast<double>(dx) / minWidth) {
            dx = dy * minWidth / minHeight;
        } else {
            dy = dx * minHeight / minWidth;
        }
    }
    // A difference of 0 counts as the lower side: with the point on the first corner, the frame
    // opens towards smaller coordinates.
    const int64_t x = static_cast<int64_t>(point.X) - first.X < 1 ? first.X - dx : first.X + dx;
    const int64_t y = static_cast<int64_t>(point.Y) - first.Y < 1 ? first.Y - dy : first.Y + dy;
    return {plat::SaturateInt32(x), plat::SaturateInt32(y)};
}

void CZoomFrame::Follow(CEditCaret& caret) {
    if (state_ != kDragging && state_ != kMovingFixed) return;
    // Follow may therefore leave the object idle with the old zoom restored; a caller that goes on
    // must check the state, as Confirm does.
    if (pane_ == nullptr || !pane_->IsActivePane()) {
        Cancel();
        return;
    }
    const CALayoutPoint point = caret.GetPoint();
    const CZoomTrackPoint place = CaretPlace(caret);
    CALayoutPoint first = first_;
    CALayoutPoint second;
    CZoomTrackPoint firstPlace = firstPlace_;
    if (state_ == kMovingFixed) {
        // The frame is centred on the caret: with a width of 200 and the caret at 500 it runs from
        // 400 to 600.
        first = {Clamp(point.X - minWidth_ / 2, INT32_MIN / 2, INT32_MAX / 2),
                 Clamp(point.Y - minHeight_ / 2, INT32_MIN / 2, INT32_MAX / 2)};
        second = {first.X + minWidth_, first.Y + minHeight_};
        firstPlace = place;
    } else {
        second = DragCorner(first_, point, minWidth_, minHeight_, maxWidth_, maxHeight_);
    }
    const bool changed = first != first_ || second != second_;
    // While dragging, a caret on another page or paper leaves the frame as it was. A moving frame
    // has just taken the caret's place, so that test holds for it.
    if (!changed || !(firstPlace == place)) return;
    if (tracker_ != nullptr) tracker_->Hide();
    first_ = first;
    second_ = second;
    firstPlace_ = firstPlace;
    secondPlace_ = place;
    ShowTracker();
}

void CZoomFrame::DrawFeedback(int32_t /*keyFlags*/) { Follow(root_.GetCaret()); }

void CZoomFrame::Confirm(CEditCaret& caret) {
    if (pane_ == nullptr || !pane_->IsActivePane()) {
        Cancel();
        return;
    }
    if (state_ == kWaitFirstPress) {
        // Entering the state creates the mark; Follow then sizes and shows it. Both corners start
        // at the same point, and as the minimum extents are at least 1, Follow sees a change.
        static_cast<void>(SetState(kDragging));
        first_ = caret.GetPoint();
        firstPlace_ = CaretPlace(caret);
        second_ = first_;
        secondPlace_ = firstPlace_;
        Follow(caret);
        return;
    }
    if (state_ != kDragging && state_ != kMovingFixed) return;
    // Read before the calls below, which set the state to idle.
    const bool dragged = state_ == kDragging;
    Follow(caret);
    if (state_ == kIdle) return;  // the pane changed: Follow cancelled
    // The mark goes before the pane zooms; the corners stay stored and still give the rectangle.
    static_cast<void>(SetState(kIdle));
    CALayoutRect rect{std::min(first_.X, second_.X), std::min(first_.Y, second_.Y), std::max(first_.X, second_.X),
                      std::max(first_.Y, second_.Y)};
    // A drag that never outgrew the minimum in one direction is halved towards its top left
    // corner, so 100 by 50 becomes 50 by 25 and the pane zooms in further. A fixed frame is
    // exempt, since its size equals the minimum by definition.
    if (dragged && (rect.Width() == minWidth_ || rect.Height() == minHeight_)) {
        rect.Right -= rect.Width() / 2;
        rect.Bottom -= rect.Height() / 2;
    }
    pane_->ZoomToRect(rect, firstPlace_);
    // If the pane still reports the fit kind of its screen type after zooming, the kind is set to
    // 0; other kinds stay.
    const int32_t fitCode = draft_ != 0 ? kDraftFitZoom : kImageFitZoom;
    if (pane_->ZoomKind() == fitCode) pane_->SetZoomKind(0);
    static_cast<void>(caret.RefreshCaret());
    CVireonControl& control = root_.GetControl();
    // The state and the flag are settled before the event fires, so a handler finds the zoom
    // finished.
    control.ClearStatusFlag(kZoomingFlag);
    control.FireEventValues(event_id::kPointStatusChanged, {1});
}

void CZoomFrame::Cancel() {
    // Set first, so that a Follow reached from the calls below returns at once.
    state_ = kIdle;
    CVireonControl& control = root_.GetControl();
    if (tracker_ != nullptr) {
        control.FireGuidance(0);
        RemoveTracker();
    }
    if (pane_ != nullptr) {
        pane_->SetZoom(zoom_);
        pane_->SetZoomKind(savedZoomKind_);
        pane_->RedrawSheet();
    }
    control.ClearStatusFlag(kZoomingFlag);
    control.FireEventValues(event_id::kPointStatusChanged, {0});
}

// Both helpers can delete this object by leaving the mode, so no member may be touched after they
// return.
int32_t CZoomFrame::RunCommand(uint32_t command) {
    if (command == kConfirmCommand) return ConfirmZoomFrame(root_);
    if (command == kEndCommand) return EndObjectMode(root_);
    return 0;
}

int32_t ConfirmZoomFrame(CEditPublic& root) {
    auto* frame = CurrentModeObject<CZoomFrame>(root);
    if (frame == nullptr) return 0;
    frame->Confirm(root.GetCaret());
    // The first press leaves the frame dragging: the mode stays for the release.
    if (frame->State() == CZoomFrame::kIdle) ReturnToNormalMode(root);  // deletes the frame
    return 1;
}

int32_t EndObjectMode(CEditPublic& root) {
    auto* frame = CurrentModeObject<CZoomFrame>(root);
    if (frame == nullptr) return 0;
    // Cancelling first leaves the frame idle, so Finish does not cancel a second time. The frame
    // must not be used after the return to normal mode.
    frame->Cancel();
    ReturnToNormalMode(root);
    return 1;
}

}  // namespace vlk
