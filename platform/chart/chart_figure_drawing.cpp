/*
 * Draws figures onto an area whose size they follow: points are fractions of kFigureSpan and
 * weights are relative to the area's width. DrawFigures is the way in and lets only valid figures
 * through to DrawFigure, which indexes their points unchecked and relies on that. Lines are
 * stroked and then given their arrow heads; the other kinds become an outline within the box of
 * their two corners, filled first if they have a fill.
 */
#include "platform/chart/chart_figure_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat::chart {
namespace {

constexpr double kNominalWidthMillimetres = 100.0;
// A step is 7.5 degrees; more steps make large ellipses smoother at the cost of more points.
constexpr int32_t kEllipseSteps = 48;

// Multiplying before dividing puts 0 on the left or top edge and kFigureSpan exactly on the right
// or bottom one.
gfx::Point AreaPoint(const gfx::Rect& area, gfx::Point point) {
    return {static_cast<int32_t>(area.left + area.Width() * point.x / kFigureSpan),
            static_cast<int32_t>(area.top + area.Height() * point.y / kFigureSpan)};
}

// A filled head at `tip`, pointing away from `from`.
void ArrowHead(ChartPainter& painter, gfx::Point from, gfx::Point tip, int32_t length, gfx::Colour colour) {
    const double dx = tip.x - from.x;
    const double dy = tip.y - from.y;
    const double span = std::hypot(dx, dy);
    // Two points that coincide give no direction, and dividing by the span would yield NaN, so no
    // head is drawn.
    if (span == 0.0) return;
    const double ux = dx / span;
    const double uy = dy / span;
    const double back = length;
    const double half = length / 2.0;
    // The base lies `length` behind the tip and extends half of that to each side. A line from (0,
    // 0) to (100, 0) with a length of 20 gives the corners (100, 0), (80, 10) and (80, -10).
    const gfx::Point head[] = {tip,
                               {static_cast<int32_t>(std::lround(tip.x - ux * back - uy * half)),
                                static_cast<int32_t>(std::lround(tip.y - uy * back + ux * half))},
                               {static_cast<int32_t>(std::lround(tip.x - ux * back + uy * half)),
                                static_cast<int32_t>(std::lround(tip.y - uy * back - ux * half))}};
    painter.FillPolygon(head, colour, colour);
}

std::vector<gfx::Point> EllipsePoints(const gfx::Rect& box) {
    std::vector<gfx::Point> points;
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    const double rx = box.Width() / 2.0;
    const double ry = box.Height() / 2.0;
    // The loop includes the last step, which comes round to the starting angle, so that the
    // outline closes when stroked as a polyline.
    for (int32_t i = 0; i <= kEllipseSteps; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kEllipseSteps;
        points.push_back({static_cast<int32_t>(std::lround(cx + rx * std::cos(angle))),
                          static_cast<int32_t>(std::lround(cy + ry * std::sin(angle)))});
    }
    return points;
}

// The box of a shape's two corners; a circle's is the square on the shorter side.
gfx::Rect ShapeBox(const ChartFigure& figure, gfx::Point first, gfx::Point second) {
    gfx::Rect box = gfx::Rect{first.x, first.y, second.x, second.y}.Normalised();
    // The square keeps the box's left and top edges: corners (10, 10) and (110, 60) give a square
    // from (10, 10) to (60, 60).
    if (figure.kind == FigureKind::kCircle) {
        const int64_t side = std::min(box.Width(), box.Height());
        box.right = static_cast<int32_t>(box.left + side);
        box.bottom = static_cast<int32_t>(box.top + side);
    }
    return box;
}

void DrawFigure(ChartPainter& painter, const ChartFigure& figure, const gfx::Rect& area) {
    std::vector<gfx::Point> points;
    for (const gfx::Point& point : figure.points) points.push_back(AreaPoint(area, point));
    const int32_t width = FigureLineWidth(area, figure.weight);
    if (figure.kind == FigureKind::kLine || figure.kind == FigureKind::kPolyline) {
        painter.Polyline(points, figure.lineColour, width);
        const int32_t head = std::max<int32_t>(width * 4, static_cast<int32_t>(area.Width() / 50));
        // A valid figure has two points or more, so `last` is at least 1 and both ends have a
        // neighbour to take their direction from.
        const size_t last = points.size() - 1;
        if (figure.arrowSide == ArrowSide::kEnd || figure.arrowSide == ArrowSide::kBoth) {
            ArrowHead(painter, points[last - 1], points[last], head, figure.lineColour);
        }
        if (figure.arrowSide == ArrowSide::kStart || figure.arrowSide == ArrowSide::kBoth) {
            ArrowHead(painter, points[1], points[0], head, figure.lineColour);
        }
        return;
    }
    const gfx::Rect box = ShapeBox(figure, points[0], points[1]);
    std::vector<gfx::Point> outline;
    if (figure.kind == FigureKind::kRectangle) {
        // The first corner is repeated because the polyline does not close itself.
        outline = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}, {box.left, box.top}};
    } else {
        outline = EllipsePoints(box);
    }
    // The fill goes first so that the outline stays visible on top of it.
    if (figure.filled) painter.FillPolygon(outline, figure.fillColour, std::nullopt);
    painter.Polyline(outline, figure.lineColour, width);
}

}  // namespace

// A weight of 0.5 on an area 800 wide gives 4; a thin line on a small area can round to 0.
int32_t FigureLineWidth(const gfx::Rect& area, double weight) {
    return static_cast<int32_t>(std::lround(weight / kNominalWidthMillimetres * static_cast<double>(area.Width())));
}

void DrawFigures(ChartPainter& painter, const std::vector<ChartFigure>& figures, const gfx::Rect& area) {
    if (area.IsEmpty()) return;
    for (const ChartFigure& figure : figures) {
        if (IsValidFigure(figure)) DrawFigure(painter, figure, area);
    }
}

}  // namespace plat::chart
