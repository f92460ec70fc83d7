#pragma once
// The layout-grid painters: when the grid display of a view is on, every page of the
// print-image view shows the layout grid over its text area, drawn by the painter of the
// grid's pattern (lines, crosses, points, manuscript cells, framed manuscript columns). A
// painter is made for one page's drawing: it reads the grid's geometry (grid_metrics.h) from the
// settings and the page's text area, clips to the area being drawn and draws through the canvas.
// Coordinates are logical (page) units.

#include <cstdint>
#include <memory>

#include "control/view/canvas/rir_attributes.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/grid/grid_metrics.h"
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

// What the framed manuscript painter needs of the page beyond the grid.
struct CGridPageFrame {
    CRirPen framePen;             // the frame's pen
    int32_t paperPageCount = 1;   // pages on the paper the page lies on
};

// One drawing's grid positions: the last grid line at or before the rectangle's left and top
// (x0, y0) and the first at or after its right and bottom (x1, y1), counted from the origin in
// whole steps; minor steps are 0 when the division is 1.
struct CGridIteration {
    plat::gfx::Rect rect;
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t stepX = 0, stepY = 0;
    int32_t divideX = 1, divideY = 1;
    int32_t minorX = 0, minorY = 0;
};

class CGridPainter {
public:
    // The painter of the grid's pattern over the page's text area; null for a pattern without one.
    static std::unique_ptr<CGridPainter> Create(const CGridSettings& grid, const CGridTextArea& area,
                                                const CGridPageFrame& page);
    virtual ~CGridPainter() = default;
    CGridPainter(const CGridPainter&) = delete;
    CGridPainter& operator=(const CGridPainter&) = delete;

    // Draws the grid of a page: paperRect the rectangle the grid may cover, bodyRect the page's
    // text body, updateRect the area being drawn. Nothing for an empty common part.
    virtual void DrawInRect(CRirCanvas& canvas, const plat::gfx::Rect& paperRect, const plat::gfx::Rect& bodyRect,
                            const plat::gfx::Rect& updateRect);
    // The grid lines through origin over rect: a copy mode, the clip of rect, the main drawing
    // and the minor drawing. Main steps finer than a millimetre or one device pixel are drawn
    // that far apart and finer minor steps are left out, so the work stays within the pixels
    // drawn. A printer canvas (the printer flag, set for this drawing) is clipped on the
    // device-context layer only, a screen canvas on both layers (rir_canvas.h's clip kinds).
    void DrawGrid(CRirCanvas& canvas, const plat::gfx::Rect& rect, plat::gfx::Point origin);

    const CGridMetrics& Metrics() const { return metrics_; }

protected:
    CGridPainter(const CGridSettings& grid, const CGridTextArea& area);

    virtual void DrawMain(CRirCanvas& canvas, const CGridIteration& at) = 0;
    virtual void DrawMinor(CRirCanvas& canvas, const CGridIteration& at) = 0;
    // The grid origin: the paper's top-left corner, or the text body's when the grid keeps to
    // the margins; the right edge instead of the left in vertical writing.
    plat::gfx::Point OriginOf(const plat::gfx::Rect& paperRect, const plat::gfx::Rect& bodyRect) const;
    // The grid pen: solid in the grid colour, of the given width.
    CRirPen GridPen(int32_t width) const { return CRirPen{0, width, colour_, false}; }
    // The clip kind of the drawing under way: the device-context layer alone on a printer, both
    // layers on the screen.
    int32_t ClipKind() const { return printer_ ? kClipContext : kClipBoth; }

    int32_t lineStyle_;
    plat::gfx::Colour colour_;
    bool adjustToMargin_;
    bool printer_ = false;  // the drawing under way is on a printer canvas
    CGridMetrics metrics_;
};

// The positions along one axis from start to end (inclusive) in steps of step / divide: the
// i-th is (i mod d) * step / d + (i div d) * step + start. visit(position, main) is told whether
// the position lies on a main line. Nothing for a step below 1.
template <class Visit>
void ForEachGridPosition(int64_t start, int64_t end, int32_t step, int32_t divide, Visit visit) {
    if (step < 1 || divide < 1) return;
    for (int64_t i = 0;; ++i) {
        const int64_t position = (i % divide) * step / divide + (i / divide) * step + start;
        if (position > end) return;
        visit(position, i % divide == 0);
    }
}

}  // namespace vlk
