// The frames of figures: adding a figure with its frame, removing one, and rolling such steps
// back (see frame_controller.h).

#include <algorithm>
#include <limits>
#include <new>

#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_doc_frame.h"
#include "control/frames/figure_manager.h"
#include "control/frames/frame_descriptor.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// Saturates instead of wrapping: the callers subtract 32-bit coordinates in 64 bits, and a result
// such as 3000000000 comes back as 2147483647.
int32_t HeldTo32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The place of the target's first line along the block axis, where a figure frame anchors.
int32_t FirstLinePlace(const CALayoutObject& target, int32_t& line) {
    // The line number is handed back even when the area layout or the line itself is absent; the
    // place is then 0, so a target not yet laid out anchors at its start.
    line = target.GetFirstLine();
    const CAAreaLayout* area = target.GetAreaLayout();
    const CALayoutLine* first = area != nullptr ? area->GetLine(line) : nullptr;
    return first != nullptr ? first->Y : 0;
}

// Edges inclusive.
bool Touches(const FrameRect& figure, const CALayoutRect& inner) {
    // A figure whose right edge is 100 touches an inner rectangle whose left edge is 100, and one
    // ending at 99 does not.
    return figure.left <= inner.Right && inner.Left <= figure.right && figure.top <= inner.Bottom &&
           inner.Top <= figure.bottom;
}

}  // namespace

IFigureViewSite& CFrameController::View() const { return viewSite_ != nullptr ? *viewSite_ : selection_; }

CFigureManager* CFrameController::Figures() const { return frames_.GetFigureManager(); }

// Derives the frame's size and its offsets from the target's first line, so that placing the frame
// at that anchor brings it back to rect. It changes the frame table and leaves the layout alone.
void CFrameController::SetFigureFrameRect(int32_t frame, const FrameRect& rect, const CALayoutObject& target) {
    int32_t line = 0;
    const int64_t y = FirstLinePlace(target, line);
    const CALayoutRect inner = target.GetInnerRect();
    // An inverted rectangle gives a size of 0, not a negative one.
    const int64_t width = std::max<int64_t>(int64_t{rect.right} - rect.left, 0);
    const int64_t height = std::max<int64_t>(int64_t{rect.bottom} - rect.top, 0);
    // The inverse of the placement of an anchored frame at its offsets: in vertical writing the
    // horizontal offset and the line's place run leftwards from the right edge.
    const bool vertical = target.IsVerticalWriting() != 0;
    // With inner.Right 1000, rect from 700 to 800 and the line at 50, h is 1000 - 100 - 700 - 50 =
    // 150; counting back, 1000 - 50 - 150 = 800 is the right edge again. The line's place enters
    // one offset per writing direction: h in vertical writing, v in horizontal.
    const int64_t h = vertical ? int64_t{inner.Right} - width - rect.left - y : int64_t{rect.left} - inner.Left;
    const int64_t v = vertical ? int64_t{rect.top} - inner.Top : int64_t{rect.top} - inner.Top - y;
    frames_.SetSize(frame, HeldTo32(width), HeldTo32(height));
    frames_.SetOffset(frame, FramePoint{HeldTo32(h), HeldTo32(v)});
}

// Returns the new frame's index, or -1. The frame gets its size and offsets here but no place in
// the layout; callers follow up with PlaceFrameIfUnplaced.
int32_t CFrameController::CreateFigureFrame(int32_t figure, const FrameRect& rect, const CALayoutObject& target) {
    std::unique_ptr<CDocFrame> made = frames_.CreateFrame(CDocFrame::kFigure);
    if (made == nullptr) return -1;
    // The figure number has to be set before the move below, which gives the frame away and leaves
    // made empty.
    static_cast<CFigureDocFrame&>(*made).SetFigureNumber(figure);
    CFrameDescriptor descriptor;
    descriptor.Kind = static_cast<int16_t>(CDocFrame::kFigure);
    descriptor.Type = 1;
    if (frames_.CreateFromDescriptor(std::move(made), descriptor) == 0) return -1;
    SetFigureFrameRect(descriptor.FrameIndex, rect, target);
    return descriptor.FrameIndex;
}

// A frame that already has a place counts as success and is not moved, so this can be called again
// without harm to an existing placement.
int CFrameController::PlaceFrameIfUnplaced(int32_t frame, CALayoutObject& target, int32_t page) {
    if (IsFigurePlaced(frame) != 0) return 1;
    int32_t line = 0;
    const int32_t y = FirstLinePlace(target, line);
    return layout_.PlaceTextFrame(frame, &target, page, line, 0, y, 0) != 0 ? 1 : 0;
}

// Places the frame without asking whether it already has a place. Size and offsets are set first,
// and they stay changed if the placement fails.
int CFrameController::MoveFrameIntoBox(int32_t frame, CALayoutObject& target, int32_t page, const FrameRect& rect) {
    SetFigureFrameRect(frame, rect, target);
    int32_t line = 0;
    const int32_t y = FirstLinePlace(target, line);
    return layout_.PlaceTextFrame(frame, &target, page, line, 0, y, 0) != 0 ? 1 : 0;
}

void CFrameController::ShowFigurePoint(const CALayoutObject& target, int32_t page, int32_t x, int32_t y, bool clamp) {
    const CALayoutRect inner = target.GetInnerRect();
    const bool vertical = target.IsVerticalWriting() != 0;
    // The point is turned into layout coordinates: first runs along the line, second across the
    // lines. In vertical writing second counts leftwards from the right edge, starting at 1: with
    // inner.Right 1000, x 1000 gives 1 and x 800 gives 201.
    int32_t first = HeldTo32(vertical ? int64_t{y} - inner.Top : int64_t{x} - inner.Left);
    const int32_t second = HeldTo32(vertical ? int64_t{inner.Right} - x + 1 : int64_t{y} - inner.Top);
    // Holds back only the coordinate along the line; second may still be negative.
    if (clamp) first = std::max(first, 0);
    IFigureViewSite& view = View();
    // Redraw stays suppressed over both the page change and the scroll, and must be switched on
    // again on every way out added between the two calls.
    view.SuppressRedraw(true);
    view.GoToPage(page, target.GetKey());
    view.ScrollToLayoutPoint(page, target.GetKey(), first, second);
    view.SuppressRedraw(false);
}

// Returns 1 when the figure is added, 0 when checkTarget turns the place down, and -1 on failure.
// Nothing is undone here after 0 or -1: step.figure and step.frame record how far the work got,
// and RollBackFigureSteps goes by them.
int CFrameController::AddFigureFrame(CFigureStep& step, int32_t number, bool select, int32_t order, bool show) {
    CFigureManager* figures = Figures();
    if (figures == nullptr) return -1;
    step.removes = 0;
    if (number == -1) {
        step.figure = figures->RegisterLastFigure();
    } else {
        // Opens a gap for the new number. Inserting as 3 among 3, 4, 5 makes them 4, 5, 6; if
        // registering fails, shifting back from 4 on restores 3, 4, 5.
        const bool shifted = figures->ShiftCurrentNumbers(number, 1) != 0;  // false: nothing to shift
        step.figure = figures->RegisterFigure(number);
        if (step.figure < 0 && shifted) (void)figures->ShiftCurrentNumbers(number + 1, -1);
    }
    if (step.figure < 0) return -1;
    FrameRect rect;
    if (figures->GetFigureBounds(step.figure, rect) == 0) return -1;
    CALayoutObject* target = FindFigureTarget(rect.left, rect.top);
    if (target == nullptr) return -1;
    if (CreateFigureFrame(step.figure, rect, *target) < 0) return -1;
    step.frame = frames_.FindFigureFrame(step.figure);
    if (step.frame < 0) return -1;
    if (order > 0) frames_.MoveToZOrder(step.frame, order);

    const int32_t page = editor_.GetPage();
    const bool vertical = target->IsVerticalWriting() != 0;
    const int32_t x = vertical ? rect.right : rect.left;
    const int32_t y = rect.top;
    // At this point the frame exists but is not placed, so a refusal leaves both frame and figure
    // for the rollback to delete.
    if (step.checkTarget != 0 && (!Touches(rect, target->GetInnerRect()) || layout_.LineReachesPoint(*target, x, y) == 0)) {
        return 0;
    }
    if (PlaceFrameIfUnplaced(step.frame, *target, page) == 0) return -1;
    if (select) {
        figures->SetFigureMarked(step.figure, true);
        // The layer is changed in the frame table first, and the layout switches and lays the
        // frame out again only if that succeeded.
        if (frames_.IsFrontLayer(step.frame) == 0 && frames_.BringInFrontOfText(step.frame) != 0) {
            layout_.SwitchFrameLayer(step.frame);
            (void)RelayoutFrame(step.frame);  // the box was just placed: it is there
        }
    }
    if (step.noScroll == 0) ShowFigurePoint(*target, page, x, y, true);
    step.done = 1;
    if (!show || editor_.GetTargetMode() == 4) {
        RedrawFrame(step.frame);
    } else {
        View().ActivateFigure(step.figure);
        View().SelectFrame(step.frame);
    }
    return 1;
}

// Returns 1 once the figure's entry is gone or out of use. A 0 can come before or after the
// deletion; step.done tells the rollback which.
int CFrameController::RemoveFigureFrame(CFigureStep& step, int32_t number) {
    CFigureManager* figures = Figures();
    if (figures == nullptr) return 0;
    step.removes = 1;
    step.figure = figures->FindFigureByNumber(number);
    if (step.figure < 0) return 0;
    step.frame = frames_.FindFigureFrame(step.figure);
    if (step.frame < 0) return 0;
    // The figure's entry and data, kept for a rollback.
    step.keptData.clear();
    FigureDataRequest request;
    request.index = step.figure;
    request.buffer = &step.keptData;
    try {
        // The data must be read while the figure still exists. Running out of memory here ends the
        // step before frame or layout has been touched.
        if (figures->ReadFigureData(request) <= 0) return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    step.kept = CFigureSnapshot{step.figure, static_cast<int32_t>(step.keptData.size()), *figures->GetFigureEntry(step.figure)};
    // The redraw is asked for while the frame still has its box.
    RedrawFrame(step.frame);
    (void)TakeFrameOffLayout(step.frame);  // 0 for a frame that had no box
    // The frame's deletion removes its figure, shifting the numbers above it down.
    if (frames_.DeleteFrame(step.frame) == 0) return 0;
    step.done = 1;
    const CFigureEntry* entry = figures->GetFigureEntry(step.figure);
    return entry == nullptr || entry->inUse == 0 ? 1 : 0;
}

// Puts the figure back under its kept index, then builds a new frame from the figure's bounds. The
// frame's index may differ from the one in step.frame.
int CFrameController::RestoreRemovedFigure(const CFigureStep& step) {
    CFigureManager* figures = Figures();
    if (figures == nullptr || step.kept.index < 0) return 0;
    if (figures->InsertFigure(step.kept, step.keptData, false) == 0) return 0;
    FrameRect rect;
    if (figures->GetFigureBounds(step.kept.index, rect) == 0) return 0;
    CALayoutObject* target = FindFigureTarget(rect.left, rect.top);
    if (target == nullptr) return 0;
    const int32_t frame = CreateFigureFrame(step.kept.index, rect, *target);
    return frame >= 0 && PlaceFrameIfUnplaced(frame, *target, editor_.GetPage()) != 0 ? 1 : 0;
}

// Undoes the steps newest first, since each one may have shifted the numbers the earlier ones
// worked with. A failure does not stop the loop; it only turns the result to 0.
int CFrameController::RollBackFigureSteps(std::span<CFigureStep> steps) {
    CFigureManager* figures = Figures();
    if (figures == nullptr) return 0;
    int all = 1;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (step->removes != 0) {
            if (step->done != 0) {
                if (RestoreRemovedFigure(*step) == 0) all = 0;
            } else if (step->frame >= 0 && frames_.GetFrame(step->frame) != nullptr) {
                // Taken off the layout but not deleted: back onto its target.
                FrameRect rect;
                CALayoutObject* target =
                    figures->GetFigureBounds(step->figure, rect) != 0 ? FindFigureTarget(rect.left, rect.top) : nullptr;
                if (target == nullptr || PlaceFrameIfUnplaced(step->frame, *target, editor_.GetPage()) == 0) all = 0;
            }
        } else if (step->frame >= 0 && frames_.GetFrame(step->frame) != nullptr) {
            // The frame's deletion takes its figure out of the page, the numbers shifting back.
            RedrawFrame(step->frame);
            (void)TakeFrameOffLayout(step->frame);
            if (frames_.DeleteFrame(step->frame) == 0) all = 0;
        } else if (step->figure >= 0) {
            // The figure was registered but no frame was found for it, so there is no deletion to
            // take it along.
            if (figures->RemoveFigure(step->figure, false) == 0) all = 0;
        }
        // Clearing these makes a second rollback of the same step do nothing.
        step->frame = -1;
        step->figure = -1;
        step->done = 0;
    }
    return all;
}

}  // namespace vlk
