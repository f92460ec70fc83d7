/*
 * Draws a connector as sides of rectangles with rounded corners, linked by straight pieces. Make
 * turns the object's codes into a shape, the constructor stores the rectangle in the end points,
 * and DrawLine rebuilds it and chooses between one stretched side and two halves that meet at a
 * corner point. PieceDrawer holds the two pens and does all the canvas work; it computes in 64
 * bits and saturates when coordinates reach the canvas.
 */
#include "control/view/objects/connector_line_drawer.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "control/areas/area_geometry.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/canvas/rir_ext_pen.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

constexpr int32_t kMaxRadius = 200;

// The values index the pens in RoundedSide. The boxes used below put A at the top, B on the right,
// C at the bottom and D on the left, so corner DA is top left and BC bottom right.
enum Side : int32_t { kSideA = 0, kSideB = 1, kSideC = 2, kSideD = 3 };
// Corner c lies between side (c + 3) % 4 (its end) and side c (its start).
enum Corner : int32_t { kCornerDA = 0, kCornerAB = 1, kCornerBC = 2, kCornerCD = 3 };

// What one connector piece draws: one side of a rectangle, its named corners rounded.
class PieceDrawer {
public:
    PieceDrawer(CRirCanvas& canvas, const CRirExtPen& linePen, const CRirExtPen& cornerPen)
        : canvas_(canvas), linePen_(linePen), cornerPen_(cornerPen) {}

    // Every side but the named one has kind 0; each named corner joins both its sides with 18
    // in the corner pen's colour.
    void RoundedSide(const gfx::Rect& rect, Side side, std::initializer_list<Corner> corners) {
        // The pens of the three other sides stay at their defaults, apart from the joins and link
        // colours that a named corner sets.
        std::array<CRirExtPen, 4> pens;
        pens[static_cast<size_t>(side)] = linePen_;
        for (const Corner corner : corners) {
            // Corner DA is 0, so the side that ends there is (0 + 3) % 4 = 3, side D, and side A
            // starts there. Each SetJoins passes the pen's other join back unchanged, because a
            // side with both corners rounded is visited twice and must keep the first result.
            CRirExtPen& ending = pens[static_cast<size_t>((corner + 3) % 4)];
            CRirExtPen& starting = pens[static_cast<size_t>(corner)];
            ending.SetJoins(ending.StartJoin(), gfx::kJoinDouble);
            ending.SetEndLink(cornerPen_.Colour());
            starting.SetJoins(gfx::kJoinDouble, starting.EndJoin());
            starting.SetStartLink(cornerPen_.Colour());
        }
        (void)canvas_.DrawRuledRect(rect, pens[0], pens[1], pens[2], pens[3], plat::gfx::Device::kRuledRectRing, true);
    }

    void Straight(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        // A pen that was not selected must not be popped, so failure leaves before the pop.
        if (!canvas_.SelectExtPen(linePen_, true)) return;
        (void)canvas_.DrawExtPenLine(plat::SaturateInt32(x0), plat::SaturateInt32(y0), plat::SaturateInt32(x1), plat::SaturateInt32(y1), true);
        (void)canvas_.PopExtPen(true);
    }

    // The halves from (a, b) to (c, d): two rounded quarters and the straight part between.
    // Sums are worked out in 64 bits and held within 32 (coordinates of a damaged document).
    void VerticalHalf(bool firstKind, int64_t a, int64_t b, int64_t c, int64_t d) {
        // Half the height caps the radius, so the two quarters can't overlap. From 0 to 1000 the
        // radius is 200 and the straight part runs from 200 to 800; from 0 to 300 it is 150, the
        // quarters meet and no straight part is drawn.
        const int64_t e = std::min<int64_t>((d - b) / 2, kMaxRadius);
        // The first kind curves in from the right at the top and out to the left at the bottom;
        // the second comes in from the left and leaves to the right. Drawn one above the other,
        // they form a tip pointing left where they meet.
        if (firstKind) {
            RoundedSide(Box(a, b, a + e, b + e), kSideD, {kCornerDA});
            RoundedSide(Box(c - e, d - e, c, d), kSideB, {kCornerBC});
        } else {
            RoundedSide(Box(a - e, b, a, b + e), kSideB, {kCornerAB});
            RoundedSide(Box(c, d - e, c + e, d), kSideD, {kCornerCD});
        }
        if (b + e < d - e) Straight(a, b + e, c, d - e);
    }
    void HorizontalHalf(bool firstKind, int64_t a, int64_t b, int64_t c, int64_t d) {
        // The same construction along x: the first kind ends curving upward and the second starts
        // from above, so the tip points up.
        const int64_t e = std::min<int64_t>((c - a) / 2, kMaxRadius);
        if (firstKind) {
            RoundedSide(Box(a, b, a + e, b + e), kSideA, {kCornerDA});
            RoundedSide(Box(c - e, d - e, c, d), kSideC, {kCornerBC});
        } else {
            RoundedSide(Box(a, b - e, a + e, b), kSideC, {kCornerCD});
            RoundedSide(Box(c - e, d, c, d + e), kSideA, {kCornerAB});
        }
        if (a + e < c - e) Straight(a + e, b, c - e, d);
    }

    // The not-bent form: one side of the rectangle stretched by its other extent.
    void NotBent(int32_t orientation, const gfx::Rect& r) {
        // The drawn side stays in place and the opposite one moves away, which gives the corners
        // room even in a rectangle without breadth. For orientation 0, x from 100 to 100 and
        // height 300 give a box from 100 to 400, with its left side drawn.
        const int64_t w = r.Width(), h = r.Height();
        switch (orientation) {
            case 0: RoundedSide(Box(r.left, r.top, r.right + h, r.bottom), kSideD, {kCornerDA, kCornerCD}); break;
            case 1: RoundedSide(Box(r.left, r.top, r.right, r.bottom + w), kSideA, {kCornerDA, kCornerAB}); break;
            case 2: RoundedSide(Box(r.left - h, r.top, r.right, r.bottom), kSideB, {kCornerAB, kCornerBC}); break;
            case 3: RoundedSide(Box(r.left, r.top - w, r.right, r.bottom), kSideC, {kCornerBC, kCornerCD}); break;
            default: break;
        }
    }

private:
    static gfx::Rect Box(int64_t left, int64_t top, int64_t right, int64_t bottom) {
        return {plat::SaturateInt32(left), plat::SaturateInt32(top), plat::SaturateInt32(right), plat::SaturateInt32(bottom)};
    }

    CRirCanvas& canvas_;
    CRirExtPen linePen_;
    CRirExtPen cornerPen_;
};

}  // namespace

// Sub-type 0 gives the straight form, 2 a bend at convertedPoint, and other values a bend at the
// middle, which DrawLine works out. Without the range test, a direction of -1 in vertical writing
// would turn into 0 and be drawn.
CConnectorShape CConnectorShape::Make(int32_t subType, int32_t direction, bool vertical, gfx::Point convertedPoint) {
    CConnectorShape shape;
    shape.bent = subType != 0 ? 1 : 0;
    shape.hasCornerPoint = subType == 2 ? 1 : 0;
    // A direction outside 0 to 3 (a damaged record) stays as it is and draws nothing.
    shape.orientation = vertical && direction >= 0 && direction <= 3 ? (direction + 1) % 4 : direction;
    if (shape.bent && shape.hasCornerPoint) shape.cornerPoint = convertedPoint;
    return shape;
}

CConnectorLineDrawer::CConnectorLineDrawer(const gfx::Rect& unitRect, const CConnectorShape& shape,
                                           const CObjectLinePen& linePen, const CLineEndKnob& endKnob)
    : shape_(shape) {
    x1 = unitRect.left;
    y1 = unitRect.top;
    x2 = unitRect.right;
    y2 = unitRect.bottom;
    pen = linePen;
    knob = endKnob;
    backColor = linePen.backColor;
}

void CConnectorLineDrawer::DrawLine(CRirCanvas& canvas) {
    // PieceDrawer takes only the colour of this pen, for the links at rounded corners; the strokes
    // themselves use LinePen().
    const CRirExtPen cornerPen(pen.GetCanvasLineStyle(), pen.GetDrawColor(canvas), pen.width);
    PieceDrawer draw(canvas, LinePen(), cornerPen);
    const gfx::Rect r{x1, y1, x2, y2};
    const int32_t orientation = shape_.orientation;
    if (!shape_.bent) {
        draw.NotBent(orientation, r);
        return;
    }
    const gfx::Point corner = shape_.hasCornerPoint
                                  ? shape_.cornerPoint
                                  : gfx::Point{plat::SaturateInt32(r.left + r.Width() / 2), plat::SaturateInt32(r.top + r.Height() / 2)};
    switch (orientation) {
        case 0:
        case 2:
            // A corner point on the top or bottom edge would leave one half without height, so the
            // single side is drawn instead.
            if (corner.y == r.top || corner.y == r.bottom) {
                draw.NotBent(orientation, r);
            } else {
                // Orientation 2 draws the same halves, the second kind first.
                const bool secondFirst = orientation == 2;
                if (secondFirst) draw.VerticalHalf(false, r.left, corner.y, r.right, r.bottom);
                draw.VerticalHalf(true, r.left, r.top, r.left, corner.y);
                if (!secondFirst) draw.VerticalHalf(false, r.left, corner.y, r.right, r.bottom);
            }
            break;
        case 1:
        case 3:
            // Here the corner point divides the width, so the left and right edges are the ones
            // that would leave an empty half.
            if (corner.x == r.left || corner.x == r.right) {
                draw.NotBent(orientation, r);
            } else {
                const bool secondFirst = orientation == 3;
                if (secondFirst) draw.HorizontalHalf(false, corner.x, r.top, r.right, r.bottom);
                // The first half stays on the top edge up to corner.x; the second goes on from
                // there to the bottom right.
                draw.HorizontalHalf(true, r.left, r.top, corner.x, r.top);
                if (!secondFirst) draw.HorizontalHalf(false, corner.x, r.top, r.right, r.bottom);
            }
            break;
        default:
            break;
    }
}

}  // namespace vlk
