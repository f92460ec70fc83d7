#pragma once
// Which part of a drawn chart lies under a point: the chart drawn as chart_drawing.h draws it,
// on a device that keeps nothing, tracing the point.

#include "platform/chart/chart_elements.h"
#include "platform/chart/chart_model.h"
#include "platform/gfx/geometry.h"

namespace plat::chart {

// The part drawn last over `point` when the chart is drawn into `bounds` (the same logical
// units). A series comes with its point where the point lies in a point's slot or shape, a
// series' part with which one it is; the series and additional texts are numbered as the model
// holds them. None (the chart as a whole)
// for the background, a point outside, an empty rectangle or a type that names no kind.
ChartElement HitTestChart(const ChartModel& model, const gfx::Rect& bounds, gfx::Point point);

}  // namespace plat::chart
