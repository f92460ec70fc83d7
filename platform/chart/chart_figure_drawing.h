#pragma once
// The chart's figures drawn over its area, in their order: the line through their points with
// its weight scaled to the area (the weight is millimetres on a chart 100 mm wide), arrow heads
// as filled triangles, shapes filled when they have a fill.

#include <cstdint>
#include <vector>

#include "platform/chart/chart_figures.h"
#include "platform/chart/chart_painter.h"
#include "platform/gfx/geometry.h"

namespace plat::chart {

// The width of a line of `weight` millimetres on the area.
int32_t FigureLineWidth(const gfx::Rect& area, double weight);

void DrawFigures(ChartPainter& painter, const std::vector<ChartFigure>& figures, const gfx::Rect& area);

}  // namespace plat::chart
