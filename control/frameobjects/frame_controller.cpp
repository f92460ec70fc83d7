// The frame controller's services on frames and its figure order commands (see
// frame_controller.h).

#include "control/frameobjects/frame_controller.h"

#include <algorithm>
#include <new>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/drawing_ctrl_holder.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_manager.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

CFrameController::CFrameController(CVireonControl& control, CDocFrameTable& frames, CALayoutManager& layout)
    : control_(control), frames_(frames), layout_(layout), editor_(*this), selection_(control, frames, layout) {
    // Nothing is selected yet, so the control's status has to say so from the start.
    control_.SetStatusFlags(CFrameSelection::kNoneSelectedFlag, CFrameSelection::kNoneSelectedFlag2);
    AttachItemHost();
}

// The tiles repaint the frame's rectangle themselves: the page layout's paper redraw, which it
// also asks for while it paginates, reaches no window.
void CFrameController::RedrawFrame(int32_t frame) { static_cast<void>(InvalidateFrameInPanes(frame)); }

// False leaves the message to the caller, also when no holder is found.
bool CFrameController::TranslateDrawingKey(const plat::OleMessage& message) {
    CDrawingCtrlHolder* holder = editor_.FindHolder(1);
    return holder != nullptr && holder->TranslateAccelerator(message);
}

int CFrameController::RelayoutFrame(int32_t frame) {
    // The box takes its place in its list for the new order, then its rectangle.
    if (layout_.ReorderFrames(&frame, 1) == 0) return 0;
    // Reached only when the reordering succeeded; a failure there returns 0 and leaves the
    // rectangle as it was.
    return layout_.RefreshFrame(frame);
}

// The frame leaves the view's selection and the controller's before its box goes, so that neither
// still names a frame without a box. The result is that of the removal alone.
int CFrameController::TakeFrameOffLayout(int32_t frame) {
    View().DeselectFrame(frame);
    static_cast<void>(selection_.Remove(frame));  // 0 when the view took it out already
    return layout_.RemoveFrame(frame);
}

int CFrameController::IsFigurePlaced(int32_t frame) const {
    return layout_.FindObject(CALayoutKey{layout_kind::kFigureFrame, frame, 0, 0, 0}) != nullptr ? 1 : 0;
}

// Finds the layout object that figures go into. A target other than the page is looked up by its
// kind and number, and the point is ignored. For the page, a pending drop into a body wins if that
// body is on the page; otherwise the object under the point is taken.
CALayoutObject* CFrameController::FindFigureTarget(int32_t x, int32_t y) const {
    const int32_t page = editor_.GetPage();
    if (!editor_.TargetsPage()) {
        return layout_.FindObjectOnPageByKindAndNumber(page, editor_.GetTargetMode(), editor_.GetTargetNumber());
    }
    if (pendingDropKey_.Kind == layout_kind::kBody) {
        if (CALayoutObject* dropped = layout_.FindObjectOnPage(page, pendingDropKey_)) return dropped;
    }
    return layout_.HitTestPage(page, x, y);
}

// Tests for overlap, not for full containment: with a target from 0 to 1000 across, no origin
// shift and matching heights, a rectangle from 900 to 1200 gives 1 and one from 1001 to 1200 gives
// 0. Edges that just touch count as overlap. A target without an inner rectangle on the page gives
// 0.
int CFrameController::FiguresFitTarget(const CALayoutRect& rect) const {
    const int32_t kind = editor_.TargetsPage() ? layout_kind::kPageRoot : editor_.GetTargetMode();
    const int32_t number = editor_.TargetsPage() ? 0 : editor_.GetTargetNumber();
    CALayoutRect inner;
    if (layout_.GetObjectInnerRectOnPage(editor_.GetPage(), kind, number, inner) == 0) return 0;
    const CFigureManager* figures = frames_.GetFigureManager();
    // The figure origin shifts the rectangle before it is compared with the target. The 64-bit
    // type keeps the sums from overflowing.
    const int64_t ox = figures != nullptr ? figures->GetOriginX() : 0;
    const int64_t oy = figures != nullptr ? figures->GetOriginY() : 0;
    const bool outside = rect.Bottom + oy < inner.Top || inner.Bottom < rect.Top + oy || rect.Right + ox < inner.Left ||
                         inner.Right < rect.Left + ox;
    return outside ? 0 : 1;
}

void CFrameController::MoveFigureInOrder(int32_t frame, bool front, bool switchLayer) {
    frames_.MoveToFrontOrBack(frame, front);
    // Switches only a frame that is not yet in the wanted layer, and tells the layout only when
    // the table reports a change, so that table and layout stay in step.
    if (switchLayer && (frames_.IsFrontLayer(frame) != 0) != front) {
        const int32_t changed = front ? frames_.BringInFrontOfText(frame) : frames_.SendBehindText(frame);
        if (changed != 0) layout_.SwitchFrameLayer(frame);
    }
    (void)RelayoutFrame(frame);  // 0 for a frame without a box: nothing to lay out
    RedrawFrame(frame);
}

void CFrameController::SendFiguresToBack(std::span<const int32_t> frames) {
    // Walks backwards so that the list keeps its own order: for A, B, C, first C goes to the back,
    // then B behind it, then A, which leaves A lowest and C highest of the three.
    for (auto at = frames.rbegin(); at != frames.rend(); ++at) MoveFigureInOrder(*at, false, true);
}

void CFrameController::BringFiguresToFront(std::span<const int32_t> frames) {
    // Walks forwards for the same reason: each frame lands on top of the one before, so the last
    // in the list ends frontmost.
    for (const int32_t frame : frames) MoveFigureInOrder(frame, true, true);
}

void CFrameController::SendFiguresToBackKeepLayer(std::span<const int32_t> frames) {
    for (auto at = frames.rbegin(); at != frames.rend(); ++at) MoveFigureInOrder(*at, false, false);
}

// Takes figure numbers, not frame indexes, and records the change for undo. Returns 1 when the
// change and its records went through.
int CFrameController::SetFiguresToFront(std::span<const int32_t> figures) {
    // The undo record holds the count in 16 bits, so a longer list could not be recorded.
    if (figures.size() > UINT16_MAX) return 0;
    std::vector<int32_t> list;
    try {
        list.reserve(figures.size());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (const int32_t figure : figures) {
        // All figures are resolved before anything is moved or recorded, so one without a frame
        // ends the call with the order untouched.
        const int32_t frame = frames_.FindFigureFrame(figure);
        if (frame < 0) return 0;
        list.push_back(frame);
    }
    const auto count = static_cast<uint16_t>(list.size());
    const auto bytes = static_cast<uint32_t>(list.size() * sizeof(int32_t));
    CUndoJournal* journal = control_.GetUndoJournal();
    // The order bracket: the frame list before the change and after it, so that undo and redo
    // place the same frames again.
    const auto bracket = [&](uint32_t code) {
        // The frame list is written before the record with the code and count. An empty list has
        // no data to write, but its count of 0 is still recorded. Without a journal the bracket
        // counts as written.
        return journal == nullptr || ((count == 0 || journal->AddDataRecord(list.data(), bytes) != 0) &&
                                      journal->AddRecord(code, &count, sizeof count) != 0);
    };
    // Must come before the first move; if it cannot be written, the order stays as it was.
    if (!bracket(undo_code::kFrameOrderStart)) return 0;
    for (const int32_t frame : list) frames_.MoveToFront(frame);
    // A layout failure only skips the repaint. The closing bracket is still written, because the
    // table's order has already changed.
    if (layout_.ReorderFrames(list.data(), count) != 0 && layout_.ReplaceFrames(list.data(), count) != 0) {
        for (const int32_t frame : list) RedrawFrame(frame);
    }
    if (!bracket(undo_code::kFrameOrderEnd)) return 0;
    return journal == nullptr || journal->AddRecord(undo_code::kLayoutChanged) != 0 ? 1 : 0;
}

// Restacks the figure frames of the current destination so that a higher figure number lies at a
// higher stacking position. Frames of other destinations keep their places.
void CFrameController::FollowFigureOrder() {
    const CFigureManager* figures = frames_.GetFigureManager();
    if (figures == nullptr) return;
    const FigureDestination& here = figures->GetCurrentDestination();
    // The figure frames of the destination by their figures' numbers, and the stacking
    // positions they hold between them.
    std::vector<std::pair<int32_t, int32_t>> byNumber;
    std::vector<int32_t> orders;
    for (int32_t frame = 0; frame < frames_.GetSlotCount(); ++frame) {
        if (frames_.GetFrameKind(frame) != CDocFrame::kFigure) continue;
        // Entries not in use are passed over, and kind, id and page must all match the current
        // destination.
        const CFigureEntry* entry = figures->GetFigureEntry(frames_.GetFigureNumber(frame));
        if (entry == nullptr || entry->inUse == 0 || entry->destination.kind != here.kind ||
            entry->destination.id != here.id || entry->destination.page != here.page) {
            continue;
        }
        byNumber.emplace_back(entry->number, frame);
        orders.push_back(frames_.GetFrameZOrder(frame));
    }
    // After both sorts, index k pairs the k-th lowest figure number with the k-th lowest position.
    std::sort(byNumber.begin(), byNumber.end());
    std::sort(orders.begin(), orders.end());
    // Exchanges only, so that the positions stay those the frames held: frame k takes the k-th.
    std::vector<int32_t> list;
    // Frames before k are settled, so the holder of orders[k] can only come later in the list.
    // Example: figures 1, 2, 3 at positions 7, 2, 5 give the sorted positions 2, 5, 7. Figure 1
    // swaps with figure 2 (2, 7, 5), then figure 2 with figure 3 (2, 5, 7), and the last already
    // fits.
    for (size_t k = 0; k < byNumber.size(); ++k) {
        const int32_t frame = byNumber[k].second;
        list.push_back(frame);
        if (frames_.GetFrameZOrder(frame) == orders[k]) continue;
        for (size_t j = k + 1; j < byNumber.size(); ++j) {
            if (frames_.GetFrameZOrder(byNumber[j].second) == orders[k]) {
                frames_.SwapZOrder(frame, byNumber[j].second);
                break;
            }
        }
    }
    const auto count = static_cast<int32_t>(list.size());
    // The layout gets the list from lowest to highest; the repaint follows only when both of its
    // steps succeeded.
    if (count == 0 || layout_.ReorderFrames(list.data(), count) == 0 || layout_.ReplaceFrames(list.data(), count) == 0) return;
    for (const int32_t frame : list) RedrawFrame(frame);
}

void CFrameController::BringAllFiguresToFront() {
    const CFigureManager* figures = frames_.GetFigureManager();
    if (figures == nullptr) return;
    // Each frame goes on top of the one before, so the figure with the highest index ends
    // frontmost. Indexes without a frame are skipped, and no frame changes its layer.
    for (int32_t index = 0; index < figures->GetEntryCount(); ++index) {
        const int32_t frame = frames_.FindFigureFrame(index);
        if (frame < 0) continue;
        frames_.MoveToFront(frame);
        (void)RelayoutFrame(frame);  // 0 for a frame without a box: nothing to lay out
    }
}

// Type sets how far the search goes: 1 asks for any figure the manager counts, 2 for a figure
// frame on the caret's page, 3 for one in the box the caret's key names. Other types give 0, and
// so does a missing caret, even for type 1, which does not read it.
int CFrameController::ExistDrawingObject(int32_t type, const CFigureCaret* caret) const {
    if (caret == nullptr) return 0;
    switch (type) {
        case 1: {
            const CFigureManager* figures = frames_.GetFigureManager();
            return figures != nullptr && figures->GetFigureCount() > 0 ? 1 : 0;
        }
        case 2:
            // A figure frame's box on the caret's page (a figure box carries its frame's index).
            for (int32_t frame = 0; frame < frames_.GetSlotCount(); ++frame) {
                if (frames_.GetFrameKind(frame) == CDocFrame::kFigure &&
                    layout_.FindObjectOnPageByKindAndNumber(caret->page, layout_kind::kFigureFrame, frame) != nullptr) {
                    return 1;
                }
            }
            return 0;
        case 3: {
            CALayoutObject* box = layout_.FindObjectOnPage(caret->page, caret->key);
            return box != nullptr && box->FindByKind(layout_kind::kFigureFrame) != nullptr ? 1 : 0;
        }
        default: return 0;
    }
}

}  // namespace vlk
