/*
 * Chooses the painter for a grid pattern and runs the drawing steps that the patterns share.
 * DrawInRect cuts the page down to the part being updated and hands it to DrawGrid, which settles
 * steps and line spans before calling the pattern's DrawMain and DrawMinor. Lines are counted from
 * the grid origin, not from the updated part, so pieces of a page drawn separately line up.
 */
#include "control/view/grid/grid_painter.h"

#include <algorithm>

#include "control/view/canvas/canvas_scopes.h"
#include "control/view/canvas/prn_canvas.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/grid/grid_line_painters.h"
#include "control/view/grid/manuscript_painters.h"
#include "control/view/panes/view_settings_blocks.h"

namespace vlk {

namespace {

constexpr uint8_t kGridRasterOp = 204;  // copy
// The finest step drawn (a millimetre): a finer grid from a damaged document would only fill
// the page, at the cost of a line or dot for every few device pixels of a printer.
constexpr int32_t kFinestDrawnStep = 100;

// The last grid line at or before v and the first at or after w.
void GridSpan(int64_t origin, int64_t v, int64_t w, int32_t step, int64_t& first, int64_t& last) {
    // Negating the distance turns the floor into a ceiling for the last line. Origin 100, step
    // 500, v 250 and w 1300 give first = 100 and last = 100 + 3 * 500 = 1600.
    first = origin + FloorDivide(v - origin, step) * step;
    last = origin - FloorDivide(origin - w, step) * step;
}

}  // namespace

std::unique_ptr<CGridPainter> CGridPainter::Create(const CGridSettings& grid, const CGridTextArea& area,
                                                   const CGridPageFrame& page) {
    switch (grid.pattern) {
        case grid_pattern::kLines:
            return std::make_unique<CGridLinePainter>(grid, area);
        case grid_pattern::kCrosses:
            return std::make_unique<CGridCrossPainter>(grid, area);
        case grid_pattern::kPoints:
            return std::make_unique<CGridPointPainter>(grid, area);
        case grid_pattern::kManuscript:
            return std::make_unique<CManuscriptPainter>(grid, area);
        case grid_pattern::kFramedManuscript:
            return std::make_unique<CFramedManuscriptPainter>(grid, area, page);
        default:
            return nullptr;
    }
}

// The metrics are computed once here, so later changes to the settings do not reach them; the
// colour keeps its low 24 bits.
CGridPainter::CGridPainter(const CGridSettings& grid, const CGridTextArea& area)
    : lineStyle_(grid.lineStyle),
      colour_(grid.color & 0xFFFFFF),
      adjustToMargin_(grid.isAdjustMargin != 0),
      metrics_(GridMetricsOf(grid, area)) {}

plat::gfx::Point CGridPainter::OriginOf(const plat::gfx::Rect& paperRect, const plat::gfx::Rect& bodyRect) const {
    const plat::gfx::Rect& from = adjustToMargin_ ? bodyRect : paperRect;
    return {metrics_.vertical ? from.right : from.left, from.top};
}

void CGridPainter::DrawInRect(CRirCanvas& canvas, const plat::gfx::Rect& paperRect, const plat::gfx::Rect& bodyRect,
                              const plat::gfx::Rect& updateRect) {
    const plat::gfx::Rect rect = paperRect.Intersect(updateRect);
    if (rect.IsEmpty()) return;
    // The origin comes from the uncut rectangles; taken from the cut one, the grid would shift
    // with each update.
    DrawGrid(canvas, rect, OriginOf(paperRect, bodyRect));
}

void CGridPainter::DrawGrid(CRirCanvas& canvas, const plat::gfx::Rect& rect, plat::gfx::Point origin) {
    if (rect.IsEmpty()) return;
    // Must be set before ClipKind is asked below.
    printer_ = dynamic_cast<const CPrnCanvas*>(&canvas) != nullptr;
    plat::gfx::Size pixel;
    if (canvas.DeviceToLogicalSize({1, 1}, pixel) == 0) return;
    // The converted size may be negative on a flipped axis or round to 0 on a fine device, hence
    // the absolute value and the minimum of 1.
    const int32_t pixelX = std::max(std::abs(pixel.width), 1);
    const int32_t pixelY = std::max(std::abs(pixel.height), 1);
    CGridIteration at;
    at.rect = rect;
    at.stepX = std::max({metrics_.stepX, pixelX, kFinestDrawnStep});
    at.stepY = std::max({metrics_.stepY, pixelY, kFinestDrawnStep});
    at.divideX = metrics_.divideX;
    at.divideY = metrics_.divideY;
    const auto drawnMinor = [](int32_t step, int32_t divide, int32_t pixel) {
        // Step 1000 divided by 4 gives 250, drawn if a pixel is no larger; divided by 20 it gives
        // 50, below the finest step, so 0.
        const int32_t minor = divide > 1 ? step / divide : 0;
        return minor >= pixel && minor >= kFinestDrawnStep ? minor : 0;
    };
    at.minorX = drawnMinor(at.stepX, at.divideX, pixelX);
    at.minorY = drawnMinor(at.stepY, at.divideY, pixelY);
    // With the minor step dropped, a division of 1 makes every walked position a main one.
    if (at.minorX == 0) at.divideX = 1;
    if (at.minorY == 0) at.divideY = 1;
    GridSpan(origin.x, rect.left, rect.right, at.stepX, at.x0, at.x1);
    GridSpan(origin.y, rect.top, rect.bottom, at.stepY, at.y0, at.y1);

    const CanvasModeScope mode(canvas, CRirMode{kGridRasterOp, 1, 0, plat::gfx::kWhite}, false);
    const CanvasClipScope clip(canvas, rect, ClipKind());
    // Main drawing comes first, so minor strokes land on top where the two cross.
    DrawMain(canvas, at);
    DrawMinor(canvas, at);
}

}  // namespace vlk
