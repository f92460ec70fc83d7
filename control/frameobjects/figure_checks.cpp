// The frame controller's checks of figures before a command changes them in place, and the
// move of caret and view to a figure's point (see frame_controller.h).

#include <new>
#include <vector>

#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_manager.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

// A page of 0 or more is the page each figure has to be on. With a negative page the first
// figure's page becomes the required one: for -1 and figures on pages 2, 2 and 3, the third figure
// makes the answer 0.
int CFrameController::CheckFiguresOnPage(std::span<const int32_t> numbers, int32_t page) {
    CFigureManager* figures = Figures();
    if (figures == nullptr) return 0;
    std::vector<int32_t> indices;
    try {
        // Reserving here keeps the push_back calls below from allocating, so they cannot throw
        // outside the try block.
        indices.reserve(numbers.size());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    int32_t common = page;
    for (const int32_t number : numbers) {
        const int32_t index = figures->FindFigureByNumber(number);
        const int32_t frame = frames_.FindFigureFrame(index);
        int32_t line = 0;
        CALayoutKey anchor;
        if (frame < 0 || IsFigurePlaced(frame) == 0 || layout_.GetFrameAnchorBox(frame, line, anchor) == 0) return 0;
        const int32_t at = layout_.FindPageOfObject(anchor);
        if (at < 0 || (common >= 0 && at != common)) return 0;
        common = at;
        indices.push_back(index);
    }
    // Taken only after all figures have passed, so a refused check leaves the earlier snapshots
    // alone.
    return figures->GetUndo().SnapshotByIndices(indices, CFigureUndo::kStartAnew) != 0 ? 1 : 0;
}

int CFrameController::CheckFiguresOnEditorPage(std::span<const int32_t> numbers) {
    return CheckFiguresOnPage(numbers, editor_.GetPage());
}

int CFrameController::CheckFiguresOnOnePage(std::span<const int32_t> numbers) { return CheckFiguresOnPage(numbers, -1); }

// Asks only that the figure's frame is placed, on whatever page, and then starts the snapshots
// anew with this one figure.
int CFrameController::CheckFigurePlaced(int32_t number) {
    CFigureManager* figures = Figures();
    if (figures == nullptr) return 0;
    const int32_t index = figures->FindFigureByNumber(number);
    const int32_t frame = frames_.FindFigureFrame(index);
    if (frame < 0 || IsFigurePlaced(frame) == 0) return 0;
    const int32_t indices[] = {index};
    return figures->GetUndo().SnapshotByIndices(indices, CFigureUndo::kStartAnew) != 0 ? 1 : 0;
}

void CFrameController::ScrollToFigurePoint(int32_t x, int32_t y) {
    const CALayoutObject* target = FindFigureTarget(x, y);
    if (target == nullptr) return;
    const int32_t page = editor_.GetPage();
    CALayoutRect inner = target->GetInnerRect();
    // When the editor targets the page, the page root's inner rectangle replaces the target's own
    // as the limit.
    if (editor_.TargetsPage() && layout_.GetObjectInnerRectOnPage(page, layout_kind::kPageRoot, 0, inner) == 0) return;
    // The edges count as inside; a point beyond them leaves caret and view where they are.
    if (x < inner.Left || inner.Right < x || y < inner.Top || inner.Bottom < y) return;
    ShowFigurePoint(*target, page, x, y, false);
}

}  // namespace vlk
