/*
 * Draws a diagonal between two corners of a rectangle, with optional arrowheads. The constructor
 * turns the direction into ordered end points, DrawLine strokes the line with one pen, and
 * DrawArrows then adds the heads under a second pen that DrawLine has selected for it.
 */
#include "control/view/objects/diagonal_line_drawer.h"

#include <array>
#include <cmath>

#include "control/areas/area_geometry.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/canvas/rir_ext_pen.h"
#include "control/view/panes/view_settings_blocks.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kLengthOfHalfCharacter = -1;

// The three points of one arrow at tip (x, y) pointing along alpha.
std::array<gfx::Point, 3> Arrow(int32_t x, int32_t y, double alpha, double phi, int32_t length) {
    // With the tip at (0, 0), alpha 0, phi 30 degrees and length 101, the wings are (87, 50) and
    // (87, -50).
    const auto wing = [&](double angle) {
        return gfx::Point{plat::SaturateInt32(x + static_cast<int64_t>(std::trunc(length * std::cos(angle)))),
                          plat::SaturateInt32(y + static_cast<int64_t>(std::trunc(length * std::sin(angle))))};
    };
    return {wing(alpha + phi), gfx::Point{x, y}, wing(alpha - phi)};
}

}  // namespace

CArrowHeads CArrowHeads::Make(int32_t startArrow, int32_t endArrow, const CPaneSettingsBlock& block,
                              int32_t characterHeight) {
    CArrowHeads arrows;
    arrows.startArrow = startArrow;
    arrows.endArrow = endArrow;
    arrows.halfAngle = block.diagonalArrowAngle;
    arrows.length = block.diagonalArrowLength == kLengthOfHalfCharacter ? characterHeight / 2 : block.diagonalArrowLength;
    return arrows;
}

void CArrowHeads::DrawArrows(CRirCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    // Multiplying by 1.0 makes the subtraction run in double, so distant coordinates can't
    // overflow 32 bits.
    const double theta = std::atan2(double{1.0} * y2 - y1, double{1.0} * x2 - x1);
    // Tenths of a degree to radians: 300 gives pi / 6, or 30 degrees.
    const double phi = halfAngle * kPi / 1800;
    if (startArrow != 0) (void)canvas.DrawExtPenCurveList(Arrow(x1, y1, theta, phi, length), 0, true);
    // The half turn makes the end arrow's wings run back along the line; at the start, theta
    // already points into it.
    if (endArrow != 0) (void)canvas.DrawExtPenCurveList(Arrow(x2, y2, theta + kPi, phi, length), 0, true);
}

CDiagonalLineDrawer::CDiagonalLineDrawer(const gfx::Rect& r, int32_t direction, bool vertical,
                                         const CArrowHeads& arrows, const CObjectLinePen& linePen,
                                         const CLineEndKnob& endKnob)
    : arrows_(arrows) {
    pen = linePen;
    knob = endKnob;
    backColor = linePen.backColor;
    const bool known = direction >= 0 && direction <= 3;
    const int32_t orientation = vertical && known ? (direction + 1) % 4 : direction;
    // Turning keeps 0 to 3 within 0 to 3, so a valid direction always meets one of the cases
    // below.
    valid_ = known;
    switch (orientation) {
        // The order of the points matters as well as the corners: 0 and 2 give the same line, but
        // the start arrow sits at opposite ends.
        case 0: x1 = r.left, y1 = r.top, x2 = r.right, y2 = r.bottom; break;
        case 1: x1 = r.right, y1 = r.top, x2 = r.left, y2 = r.bottom; break;
        case 2: x1 = r.right, y1 = r.bottom, x2 = r.left, y2 = r.top; break;
        case 3: x1 = r.left, y1 = r.bottom, x2 = r.right, y2 = r.top; break;
        default: break;
    }
}

void CDiagonalLineDrawer::DrawLine(CRirCanvas& canvas) {
    if (!valid_) return;
    // If this pen can't be selected, only the line is skipped; the arrows are still tried.
    if (canvas.SelectExtPen(LinePen(), true)) {
        (void)canvas.DrawExtPenLine(x1, y1, x2, y2, true);
        (void)canvas.PopExtPen(true);
    }
    if (!arrows_.Any()) return;
    CRirExtPen arrowPen(pen.GetCanvasLineStyle(), pen.GetDrawColor(canvas), pen.GetDrawWidth());
    arrowPen.SetJoins(gfx::kJoinSingle, gfx::kJoinSingle);
    // As above, the pop belongs only to a successful selection.
    if (!canvas.SelectExtPen(arrowPen, true)) return;
    arrows_.DrawArrows(canvas, x1, y1, x2, y2);
    (void)canvas.PopExtPen(true);
}

}  // namespace vlk
