// The snapping of a page point of the caret: to the character grid of its page, the view's
// grid, a 100-unit grid or the line grid of the caret's text, by the function mode, the view's
// grid switches and a held Alt key.
#include <algorithm>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/point_grid.h"
#include "platform/win/input_state.h"

namespace vlk {

namespace {

constexpr int32_t kSnapDrawingMode = 13;
constexpr int32_t kSnapStepOption = 4;
constexpr int32_t kFixedGrid = 100;
// The step kinds that a held Alt key switches between the grids.
constexpr int32_t kAltStepKind1 = 1;
constexpr int32_t kAltStepKind2 = 2;

}  // namespace

int32_t CEditCaret::ChooseSnapMode(int32_t stepKind, int32_t option) {
    if (GetControl().GetFunctionMode() == kSnapDrawingMode) {
        return option == kSnapStepOption ? kSnapFixedGrid : kSnapLineGrid;
    }
    int32_t snapWord = 0;
    int32_t mode = kSnapCharGrid;
    if (root_.ViewSite().IsGridShown(snapWord)) mode = snapWord == 1 ? kSnapViewGrid : kSnapFixedGrid;
    if ((stepKind == kAltStepKind1 || stepKind == kAltStepKind2) && plat::win::GetKeyState(plat::win::VK_MENU) < 0) {
        mode = mode == kSnapViewGrid ? kSnapFixedGrid : kSnapViewGrid;
    }
    return mode;
}

CALayoutPoint CEditCaret::SnapInMode(const CALayoutPoint& point, int32_t mode) {
    using point_grid::FloorToMultiple;
    using point_grid::RoundToMultiple;
    CALayoutPoint out = point;
    CALayoutPoint step;
    switch (mode) {
        case kSnapCharGrid: {
            ComputeCharGrid();
            out.X = FloorToMultiple(point.X, charGrid_.CharWidth);
            if (GetPointStep(0, step)) out.Y = FloorToMultiple(point.Y, IsVerticalWriting() ? step.X : step.Y);
            const int32_t width = charGrid_.LineWidth;
            if (out.X > 0 && out.X < width) {
                const int64_t stretched = out.X + static_cast<int64_t>(out.X) * charGrid_.Spacing / width;
                out.X = static_cast<int32_t>(std::min<int64_t>(stretched, width - 1));
            }
            break;
        }
        case kSnapViewGrid:
            static_cast<void>(root_.ViewSite().SnapToViewGrid(position_.Page, point, out));  // none: unchanged
            break;
        case kSnapFixedGrid:
            out = {RoundToMultiple(point.X, kFixedGrid), RoundToMultiple(point.Y, kFixedGrid)};
            break;
        default:
            if (GetPointStep(0, step)) out = {RoundToMultiple(point.X, step.X), RoundToMultiple(point.Y, step.Y)};
            break;
    }
    return out;
}

CALayoutPoint CEditCaret::SnapPoint(const CALayoutPoint& point, int32_t stepKind, int32_t option) {
    if (snappingOff_) return point;
    const int32_t mode = ChooseSnapMode(stepKind, option);
    CALayoutPoint snapped;
    if (mode == kSnapViewGrid) {
        snapped = SnapInMode(point, mode);
    } else {
        // In the coordinates of the caret's box, then back on the page, not before its origin.
        CTextAccess& access = GetCursor().GetTextAccess();
        const int32_t page = position_.Page;
        const CALayoutPoint local = access.PageToLocal(page, layoutKey_, point.X, point.Y, false);
        const CALayoutPoint grid = SnapInMode(local, mode);
        snapped = access.LocalToPage(page, layoutKey_, grid.X, grid.Y, false);
        snapped = {std::max(snapped.X, 0), std::max(snapped.Y, 0)};
    }
    // The movement rule keeps an axis where it was given.
    if ((ruleWord_ & caret_rule::kKeepLine) != 0) snapped.Y = point.Y;
    if ((ruleWord_ & caret_rule::kKeepItem) != 0) snapped.X = point.X;
    return snapped;
}

}  // namespace vlk
