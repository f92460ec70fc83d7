/*
 * Draws the line, cross and point grids by walking the positions of a CGridIteration and sending
 * strokes or dots to the canvas. DrawMain covers the main lines or intersections and DrawMinor the
 * subdivisions between them; crosses and points share the dotted DrawMinor of CGridDotsPainter.
 * Positions are walked in 64 bits and narrowed by GridCoordinate for the canvas, so values beyond
 * the 32-bit range stop at its limit instead of wrapping.
 */
#include "control/view/grid/grid_line_painters.h"

#include <algorithm>
#include <array>

#include "control/view/canvas/canvas_scopes.h"
#include "control/view/canvas/rir_canvas.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr int32_t kMinorPenStyle = 1;  // dotted

// Every main intersection of the iteration.
template <class Visit>
void ForEachIntersection(const CGridIteration& at, Visit visit) {
    // A division of 1 makes every position a main one, so the flag passed to the visitor can be
    // ignored.
    ForEachGridPosition(at.y0, at.y1, at.stepY, 1, [&](int64_t y, bool) {
        ForEachGridPosition(at.x0, at.x1, at.stepX, 1, [&](int64_t x, bool) { visit(GridCoordinate(x), GridCoordinate(y)); });
    });
}

}  // namespace

int32_t GridCoordinate(int64_t position) { return plat::SaturateInt32(position); }

// ---- lines ----

int32_t CGridLinePainter::LineWidthOf(int32_t lineStyle) {
    constexpr std::array<int32_t, 5> kWidths = {0, 10, 20, 75, 150};
    // Codes outside the table fall through to the clamp: 3 gives 75, 5 gives 5, 900 gives 500 and
    // -2 gives 0.
    if (lineStyle >= 0 && lineStyle < static_cast<int32_t>(kWidths.size())) return kWidths[lineStyle];
    return std::clamp(lineStyle, 0, kWidestGridLine);
}

void CGridLinePainter::DrawMain(CRirCanvas& canvas, const CGridIteration& at) {
    const CanvasPenScope pen(canvas, GridPen(LineWidthOf(lineStyle_)));
    // The lines run between the outermost grid positions, which may lie beyond the rectangle being
    // drawn; the clip set by DrawGrid cuts off the overhang.
    const int32_t top = GridCoordinate(at.y0), bottom = GridCoordinate(at.y1);
    const int32_t left = GridCoordinate(at.x0), right = GridCoordinate(at.x1);
    ForEachGridPosition(at.x0, at.x1, at.stepX, 1, [&](int64_t x, bool) {
        static_cast<void>(canvas.DrawLine(GridCoordinate(x), top, GridCoordinate(x), bottom, false));
    });
    ForEachGridPosition(at.y0, at.y1, at.stepY, 1, [&](int64_t y, bool) {
        static_cast<void>(canvas.DrawLine(left, GridCoordinate(y), right, GridCoordinate(y), false));
    });
}

void CGridLinePainter::DrawMinor(CRirCanvas& canvas, const CGridIteration& at) {
    // DrawGrid leaves a minor step at 0 when the axis is undivided or its minor step is too fine
    // to draw.
    if (at.minorX == 0 && at.minorY == 0) return;
    const CanvasPenScope pen(canvas, CRirPen{kMinorPenStyle, 0, colour_, false});
    const int32_t top = GridCoordinate(at.y0), bottom = GridCoordinate(at.y1);
    const int32_t left = GridCoordinate(at.x0), right = GridCoordinate(at.x1);
    if (at.minorX != 0) {
        // From x0 = 0 with stepX 1000 and divideX 4 the walk gives 0, 250, 500, 750, 1000; 0 and
        // 1000 are main and were drawn by DrawMain.
        ForEachGridPosition(at.x0, at.x1, at.stepX, at.divideX, [&](int64_t x, bool main) {
            if (!main) static_cast<void>(canvas.DrawLine(GridCoordinate(x), top, GridCoordinate(x), bottom, false));
        });
    }
    if (at.minorY != 0) {
        ForEachGridPosition(at.y0, at.y1, at.stepY, at.divideY, [&](int64_t y, bool main) {
            if (!main) static_cast<void>(canvas.DrawLine(left, GridCoordinate(y), right, GridCoordinate(y), false));
        });
    }
}

// ---- dots between the intersections ----

void CGridDotsPainter::DrawMinor(CRirCanvas& canvas, const CGridIteration& at) {
    const auto dot = [&](int64_t x, int64_t y) {
        static_cast<void>(canvas.DrawPoint({GridCoordinate(x), GridCoordinate(y)}, colour_));
    };
    // Two passes, each minor on one axis and main on the other. With both steps 1000 and both
    // divisions 2, dots fall at (0, 500) and (500, 0), while (500, 500), minor on both axes, stays
    // empty.
    if (at.minorY != 0) {
        ForEachGridPosition(at.y0, at.y1, at.stepY, at.divideY, [&](int64_t y, bool mainRow) {
            if (mainRow) return;
            ForEachGridPosition(at.x0, at.x1, at.stepX, 1, [&](int64_t x, bool) { dot(x, y); });
        });
    }
    if (at.minorX != 0) {
        ForEachGridPosition(at.y0, at.y1, at.stepY, 1, [&](int64_t y, bool) {
            ForEachGridPosition(at.x0, at.x1, at.stepX, at.divideX, [&](int64_t x, bool mainColumn) {
                if (!mainColumn) dot(x, y);
            });
        });
    }
}

// ---- crosses ----

int32_t CGridCrossPainter::ArmPixelsOf(int32_t lineStyle) {
    constexpr std::array<int32_t, 5> kArms = {1, 2, 3, 5, 7};
    return lineStyle >= 0 && lineStyle < static_cast<int32_t>(kArms.size()) ? kArms[lineStyle] : 0;
}

void CGridCrossPainter::DrawMain(CRirCanvas& canvas, const CGridIteration& at) {
    // An unknown style code gives 0, which still leaves strokes of one device pixel, because the
    // far arm is a + 1.
    const int32_t a = ArmPixelsOf(lineStyle_);
    plat::gfx::Size before;
    plat::gfx::Size after;
    // The arms are converted once for all crosses. If that fails no cross is drawn, but DrawGrid
    // still goes on to DrawMinor.
    if (canvas.DeviceToLogicalSize({a, a}, before) == 0 || canvas.DeviceToLogicalSize({a + 1, a + 1}, after) == 0) return;
    const CanvasPenScope pen(canvas, GridPen(0));
    ForEachIntersection(at, [&](int32_t x, int32_t y) {
        // x is already held to 32 bits, so the arm is subtracted in 64 bits and clamped again;
        // near the limit a 32-bit sum could overflow.
        static_cast<void>(canvas.DrawLine(GridCoordinate(int64_t{x} - before.width), y,
                                          GridCoordinate(int64_t{x} + after.width), y, false));
        static_cast<void>(canvas.DrawLine(x, GridCoordinate(int64_t{y} - before.height), x,
                                          GridCoordinate(int64_t{y} + after.height), false));
    });
}

// ---- points ----

void CGridPointPainter::DrawMain(CRirCanvas& canvas, const CGridIteration& at) {
    // The style code has no effect here: each point is a single dot in the grid colour.
    ForEachIntersection(at, [&](int32_t x, int32_t y) { static_cast<void>(canvas.DrawPoint({x, y}, colour_)); });
}

}  // namespace vlk
