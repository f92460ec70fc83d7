/*
 * Rounds a point to the grid one axis at a time, from an origin, steps and cell sizes that the
 * constructor works out once. Snap passes each coordinate to SnapAxis, which splits it into a
 * whole grid line and a rest, and SnapRemainder turns that rest into an offset from the line.
 */
#include "control/view/grid/grid_snapper.h"

#include <algorithm>

#include "control/view/grid/grid_metrics.h"
#include "control/view/grid/grid_painter.h"
#include "control/view/panes/view_settings_blocks.h"
#include "platform/util/saturate.h"

namespace vlk {

CGridSnapper::CGridSnapper(const CGridSettings& grid, const CGridTextArea& area, const plat::gfx::Rect& pageRect,
                           const plat::gfx::Rect& bodyRect)
    : pattern(grid.pattern) {
    const bool manuscript = grid.pattern == grid_pattern::kManuscript;
    const plat::gfx::Rect& from = manuscript || grid.isAdjustMargin == 1 ? bodyRect : pageRect;
    origin = {area.vertical ? from.right : from.left, from.top};
    CGridMetrics metrics = GridMetricsOf(grid, area);
    if (manuscript && grid.unit == kGridCharacterUnit) metrics.divideX = metrics.divideY = 1;
    stepX = metrics.stepX;
    stepY = metrics.stepY;
    minorX = metrics.MinorX();
    minorY = metrics.MinorY();
    CharacterCellOf(grid, area, cellX, cellY);
}

plat::gfx::Point CGridSnapper::Snap(plat::gfx::Point point, int32_t modeX, int32_t modeY) const {
    return {SnapAxis(point.x, origin.x, stepX, minorX, cellX, modeX),
            SnapAxis(point.y, origin.y, stepY, minorY, cellY, modeY)};
}

int32_t CGridSnapper::SnapAxis(int32_t v, int32_t from, int32_t step, int32_t minor, int32_t cell, int32_t mode) const {
    if (step < 1) return v;
    const int64_t line = from + FloorDivide(int64_t{v} - from, step) * step;
    return plat::SaturateInt32(line + SnapRemainder(v - line, step, minor, cell, mode));
}

int64_t CGridSnapper::SnapRemainder(int64_t r, int32_t step, int32_t minor, int32_t cell, int32_t mode) const {
    if (pattern == grid_pattern::kManuscript) {
        const int64_t c = cell;
        const int64_t s = step;
        switch (mode) {
            case snap_mode::kNearest:
                // With cell 400 and step 500, rests below 200 go to 0, 200 to 449 to the cell's
                // end at 400, and 450 upward to the next cell at 500.
                return r < c / 2 ? 0 : r >= c + (s - c) / 2 ? s : c;
            case snap_mode::kBefore:
                // On a cell's start, the position before is the previous cell's end: 400 - 500 =
                // -100.
                return r < 1 ? c - s : r <= c ? 0 : c;
            case snap_mode::kAfter:
                return r < c ? c : r < s ? s : c + s;
            default:
                return 0;
        }
    }
    const int64_t m = std::max(minor, 1);
    switch (mode) {
        case snap_mode::kNearest:
            // With m = 500, a rest of 249 gives 998 / 1000 = 0, and 250 gives 1000 / 1000 = 1, so
            // 500.
            return FloorDivide(2 * r + m, 2 * m) * m;
        case snap_mode::kBefore:
            return FloorDivide(r - 1, m) * m;
        case snap_mode::kAfter:
            return (FloorDivide(r, m) + 1) * m;
        default:
            return 0;
    }
}

}  // namespace vlk
