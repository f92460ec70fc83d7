#pragma once
// The layout-grid painters: when the grid display of a view is on, every page of the
// print-image view shows the layout grid over its text area, drawn by the painter of the
// grid's pattern (lines, crosses, points, manuscript cells, framed manuscript columns). The
// grid positions and strokes come later: a painter draws nothing yet.

#include <cstdint>
#include <memory>

#include "platform/gfx/geometry.h"

namespace vlk {

class CGridSettings;
class CRirCanvas;

// The grid patterns.
namespace grid_pattern {
inline constexpr int32_t kLines = 0;
inline constexpr int32_t kCrosses = 1;
inline constexpr int32_t kPoints = 2;
inline constexpr int32_t kManuscript = 3;
inline constexpr int32_t kFramedManuscript = 4;
}  // namespace grid_pattern

class CGridPainter {
public:
    // The painter of the grid's pattern; null for a pattern without one.
    static std::unique_ptr<CGridPainter> Create(const CGridSettings& grid);
    virtual ~CGridPainter() = default;

    // Draws the grid of a page: paperRect the paper's rectangle, bodyRect the page's text body,
    // updateRect the area being drawn.
    virtual void DrawInRect(CRirCanvas& canvas, const plat::gfx::Rect& paperRect, const plat::gfx::Rect& bodyRect,
                            const plat::gfx::Rect& updateRect);

private:
    CGridPainter() = default;
};

}  // namespace vlk
