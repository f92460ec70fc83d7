/*
 * Draws the selected frames through one tracker mark kept in the control's tracker list.
 * ShowFrames creates the mark when needed and rebuilds its content, noting in shown_ the page and
 * record of each frame it added. FollowOperation uses those notes to get from a frame to its
 * record, and HandleAt to get from a record back to its frame. The list may lose the mark before
 * this object does, so the methods ask Holds before they use mark_.
 */
#include "control/automation/edit/frame_selection_marks.h"

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/view/feedback/frame_tracker.h"
#include "control/view/feedback/tracker_kinds.h"
#include "control/view/feedback/tracker_list.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/tiles/control_panes.h"

namespace vlk {

CFrameSelectionMarks::~CFrameSelectionMarks() { Drop(); }

void CFrameSelectionMarks::Drop() {
    // The panes, and the marks with them, may have gone before the selection.
    CATrackerList* marks = GetTrackerList(&control_);
    if (marks != nullptr && marks->Holds(mark_)) static_cast<void>(marks->Remove(mark_));  // hides it first
    mark_ = nullptr;
    shown_.clear();
}

void CFrameSelectionMarks::ShowFrames(std::span<const int32_t> frames, int32_t current) {
    CDocumentModel* model = GetDocumentModel(control_);
    CFrameController* controller = model != nullptr ? model->GetFrameController() : nullptr;
    CATrackerList* marks = GetTrackerList(&control_);
    if (frames.empty() || controller == nullptr || marks == nullptr) {
        Drop();
        return;
    }
    // Covers both the first showing and a mark that went away with its panes; a mark still held is
    // used again.
    if (!marks->Holds(mark_)) {
        mark_ = dynamic_cast<CAFrameTracker*>(marks->Create(kPaneImageSheet, kFrameMark));
        if (mark_ == nullptr) return;
    }
    // Hidden while its frames are replaced and shown again at the end, so no half-built state is
    // on view. The records are removed together with shown_, whose pointers refer to them.
    mark_->Hide();
    while (CFrameMarkRecord* frame = mark_->GetFrame(0)) static_cast<void>(mark_->RemoveFrame(frame));
    shown_.clear();
    static_cast<void>(mark_->HideAnchor());
    // Must be set before the loop, which reads it to choose the side of the anchor mark. A
    // negative current frame counts as horizontal.
    mark_->SetVertical(current >= 0 && controller->IsFrameAnchorVertical(current));
    for (const int32_t frame : frames) {
        const int32_t page = controller->GetFramePage(frame);
        CALayoutRect rect;
        // A frame that cannot be placed is passed over and the rest are still shown, so shown_ can
        // be shorter than frames.
        if (page < 0 || controller->GetFrameRectOnPage(frame, page, rect) == 0) continue;
        const DrawHint hint{0, page};
        CFrameMarkRecord* added = mark_->AddFrame(CTrackPos{rect.Left, rect.Top, hint}, {rect.Right, rect.Bottom}, kAllHandles);
        if (added == nullptr) continue;
        static_cast<void>(mark_->SetFrameRect(added, {rect.Left, rect.Top, rect.Right, rect.Bottom}));
        shown_.push_back({frame, page, added});
        if (frame != current) continue;
        // The anchor mark stands at the edge of the box that holds the frame's anchor, level with
        // the frame's top (its right edge in vertical writing).
        CALayoutRect anchorBox;
        if (controller->GetFramePageRect(frame, anchorBox) == 0) continue;
        // For a box from 100 to 500 across, the mark stands at 100 in horizontal writing and at
        // 500 in vertical writing.
        const int32_t x = mark_->IsVertical() ? anchorBox.Right : anchorBox.Left;
        static_cast<void>(mark_->ShowAnchor(CTrackPos{x, rect.Top, hint}));
    }
    mark_->Show();
}

// Moves only the drawn outlines; shown_ keeps its pages and records, and items for frames that are
// not shown are passed over.
void CFrameSelectionMarks::FollowOperation(std::span<const CFrameOperation::Item> items) {
    CATrackerList* marks = GetTrackerList(&control_);
    if (marks == nullptr || !marks->Holds(mark_)) return;
    for (const CFrameOperation::Item& item : items) {
        for (const ShownFrame& shown : shown_) {
            if (shown.frame != item.Frame) continue;
            const DrawHint page{0, shown.page};
            const CTrackShape area[] = {{{}, page}};
            static_cast<void>(mark_->MoveFrame(shown.record, {item.To.Left, item.To.Top, page},
                                               {item.To.Right, item.To.Bottom, page}, area));
        }
    }
}

// The frame argument is written only when a handle is found; with a result of 0 it keeps the
// caller's value.
int32_t CFrameSelectionMarks::HandleAt(int32_t page, const CALayoutPoint& point, int32_t& frame) const {
    const CATrackerList* marks = GetTrackerList(&control_);
    if (marks == nullptr || !marks->Holds(mark_)) return 0;
    const MarkHit hit = marks->HandleHitAt(mark_->GetWindowId(), {point.X, point.Y, DrawHint{0, page}});
    // The hit names the mark it belongs to, and a handle of another mark in the list does not
    // count here.
    if (hit.mark != mark_) return 0;
    for (const ShownFrame& shown : shown_) {
        if (shown.record != hit.frame) continue;
        frame = shown.frame;
        return hit.handle;
    }
    return 0;
}

}  // namespace vlk
