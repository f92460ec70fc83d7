// The stacking order and layer commands on frames (see frame_order_edit.h).

#include "control/frameobjects/frame_order_edit.h"

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_selection_snapshot.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// The directions of the layout's search for an overlapping frame box: its lists run from the
// bottom of the stack to its top.
constexpr int32_t kBelow = 0;
constexpr int32_t kAbove = 1;
// Any frame kind but figures overlaps.
constexpr int32_t kAnyBoxKind = 1;

}  // namespace

CFrameOrderEdit::CFrameOrderEdit(CFrameController& controller) : controller_(controller) {
    if (CUndoJournal* journal = controller_.GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
}

bool CFrameOrderEdit::IsMovable(int32_t frame) const {
    const CDocFrameTable& table = controller_.GetFrameTable();
    return table.GetFrame(frame) != nullptr && table.GetFrameType(frame) != CFrameSelection::kCharacterAnchored;
}

std::vector<int32_t> CFrameOrderEdit::MovableSelection(bool descending) const {
    CFrameSelectionSnapshot snapshot(controller_);
    if (!snapshot.Fill(true)) return {};
    snapshot.SortByStackOrder(descending);
    std::vector<int32_t> frames;
    for (int32_t frame = -1; snapshot.Next(frame);) {
        if (IsMovable(frame)) frames.push_back(frame);
    }
    return frames;
}

void CFrameOrderEdit::Settle(const std::vector<int32_t>& frames) {
    for (const int32_t frame : frames) {
        // The box takes its place in its list, then the text around it follows the new order
        // or layer; 0 for a frame without a box: nothing to place.
        static_cast<void>(controller_.RelayoutFrame(frame));
        static_cast<void>(controller_.RelayoutAnchor(frame, false));
        controller_.RedrawFrame(frame);
    }
    static_cast<void>(controller_.RecomposeSelection(false));  // 0 when memory runs out: the marks stay as drawn
}

void CFrameOrderEdit::ToLayer(const std::vector<int32_t>& frames, bool front) {
    CDocFrameTable& table = controller_.GetFrameTable();
    std::vector<int32_t> changed;
    for (const int32_t frame : frames) {
        if ((table.IsFrontLayer(frame) != 0) == front) continue;
        const int32_t done = front ? table.BringInFrontOfText(frame) : table.SendBehindText(frame);
        if (done == 0) continue;
        controller_.GetLayoutManager().SwitchFrameLayer(frame);
        changed.push_back(frame);
    }
    Settle(changed);
}

void CFrameOrderEdit::StepPast(const std::vector<int32_t>& frames, bool upward) {
    if (frames.empty()) return;
    int32_t neighbour = -1;
    if (controller_.GetLayoutManager().FindOverlappingFrame(frames.front(), upward ? kAbove : kBelow, neighbour,
                                                            kAnyBoxKind) == 0) {
        return;
    }
    CDocFrameTable& table = controller_.GetFrameTable();
    const int32_t place = table.GetFrameZOrder(neighbour);
    // From the frame farthest from the neighbour on, so that the frames keep their order among
    // themselves (each move shifts the ones moved before it back by one place).
    for (auto at = frames.rbegin(); at != frames.rend(); ++at) table.MoveToZOrder(*at, place);
    Settle(frames);
}

void CFrameOrderEdit::BringToFront() {
    const std::vector<int32_t> frames = MovableSelection(false);
    for (const int32_t frame : frames) controller_.GetFrameTable().MoveToFront(frame);
    Settle(frames);
}

void CFrameOrderEdit::SendToBack() {
    const std::vector<int32_t> frames = MovableSelection(true);
    for (const int32_t frame : frames) controller_.GetFrameTable().MoveToBack(frame);
    Settle(frames);
}

void CFrameOrderEdit::BringForward() { StepPast(MovableSelection(true), true); }

void CFrameOrderEdit::SendBackward() { StepPast(MovableSelection(false), false); }

void CFrameOrderEdit::BringInFrontOfText() { ToLayer(MovableSelection(false), true); }

void CFrameOrderEdit::SendBehindText() { ToLayer(MovableSelection(false), false); }

void CFrameOrderEdit::BringFrameToFront(int32_t frame) {
    if (!IsMovable(frame)) return;
    controller_.GetFrameTable().MoveToFront(frame);
    Settle({frame});
}

void CFrameOrderEdit::SendFrameToBack(int32_t frame) {
    if (!IsMovable(frame)) return;
    controller_.GetFrameTable().MoveToBack(frame);
    Settle({frame});
}

void CFrameOrderEdit::SwapPast(int32_t frame, bool upward) {
    int32_t neighbour = -1;
    if (!IsMovable(frame) ||
        controller_.GetLayoutManager().FindOverlappingFrame(frame, upward ? kAbove : kBelow, neighbour, kAnyBoxKind) == 0) {
        return;
    }
    controller_.GetFrameTable().SwapZOrder(frame, neighbour);
    Settle({frame, neighbour});
}

void CFrameOrderEdit::BringFrameForward(int32_t frame) { SwapPast(frame, true); }

void CFrameOrderEdit::SendFrameBackward(int32_t frame) { SwapPast(frame, false); }

void CFrameOrderEdit::BringFrameInFrontOfText(int32_t frame) {
    if (IsMovable(frame)) ToLayer({frame}, true);
}

void CFrameOrderEdit::SendFrameBehindText(int32_t frame) {
    if (IsMovable(frame)) ToLayer({frame}, false);
}

}  // namespace vlk
