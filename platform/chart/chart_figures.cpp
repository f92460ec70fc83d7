/*
 * Checks a figure against the bounds that its reading and drawing rely on.
 */
#include "platform/chart/chart_figures.h"

#include <cmath>

namespace plat::chart {

bool IsValidFigure(const ChartFigure& figure) {
    // Compared as numbers because a figure read from bytes may hold one that names no enumerator.
    // The range tests need kLine and kPolyline, kNone and kStart to stay the first and last of
    // their enums.
    const auto kind = static_cast<int32_t>(figure.kind);
    const auto side = static_cast<int32_t>(figure.arrowSide);
    if (kind < static_cast<int32_t>(FigureKind::kLine) || kind > static_cast<int32_t>(FigureKind::kPolyline)) return false;
    if (side < static_cast<int32_t>(ArrowSide::kNone) || side > static_cast<int32_t>(ArrowSide::kStart)) return false;
    // A shape is given by two opposite corners, so it takes exactly two points.
    const bool shape = figure.kind != FigureKind::kLine && figure.kind != FigureKind::kPolyline;
    if (figure.points.size() < 2 || figure.points.size() > kMaxFigurePoints || (shape && figure.points.size() != 2)) {
        return false;
    }
    for (const gfx::Point& point : figure.points) {
        if (point.x < 0 || point.x > kFigureSpan || point.y < 0 || point.y > kFigureSpan) return false;
    }
    return std::isfinite(figure.weight) && figure.weight >= 0.0 && figure.weight <= kMaxFigureWeight;
}

}  // namespace plat::chart
