#pragma once
// Snapping a point to the layout grid, as a frame being moved does: each axis finds the grid line
// at or before the coordinate and snaps the rest by the axis's mode, to the minor steps of a
// line, cross or point grid or to the cells of a manuscript grid. Document units throughout.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CGridSettings;
struct CGridTextArea;

// Snap modes of an axis.
namespace snap_mode {
inline constexpr int32_t kNearest = 1;  // the nearest position, halves upward
inline constexpr int32_t kBefore = 2;   // the last position strictly before
inline constexpr int32_t kAfter = 3;    // the first position strictly after
}  // namespace snap_mode

class CGridSnapper {
public:
    // Origin (0, 0), steps 2000, minor steps 500 and cells 2000 until a grid is read.
    CGridSnapper() = default;
    // The grid of the settings over a page: the origin is the page's text body for a manuscript
    // grid or a grid kept to the margins, else the page; its right edge in vertical writing.
    CGridSnapper(const CGridSettings& grid, const CGridTextArea& area, const plat::gfx::Rect& pageRect,
                 const plat::gfx::Rect& bodyRect);

    plat::gfx::Point Snap(plat::gfx::Point point, int32_t modeX, int32_t modeY) const;

    // One axis: the grid line at or before v counted from origin in whole steps, plus the
    // snapped rest. Held within 32 bits.
    int32_t SnapAxis(int32_t v, int32_t origin, int32_t step, int32_t minor, int32_t cell, int32_t mode) const;
    // The rest r of a step snapped by the mode: to the cell of a manuscript grid, else to the
    // minor steps; any other mode gives 0.
    int64_t SnapRemainder(int64_t r, int32_t step, int32_t minor, int32_t cell, int32_t mode) const;

    int32_t pattern = 0;
    plat::gfx::Point origin;
    int32_t stepX = 2000, stepY = 2000;
    int32_t minorX = 500, minorY = 500;
    int32_t cellX = 2000, cellY = 2000;
};

}  // namespace vlk
