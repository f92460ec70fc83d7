#pragma once
// Draws a chart model through a device into a rectangle (logical units): the background, the
// titles, the legend and the plot of its kind with its axes. The window draws it on the raster
// device, the printout on a PDF page, where shapes become paths and labels text.

#include "platform/chart/chart_model.h"
#include "platform/gfx/device.h"
#include "platform/gfx/geometry.h"

namespace plat::chart {

// False when the rectangle is empty, the type names no kind or the device failed a primitive.
[[nodiscard]] bool DrawChart(const ChartModel& model, gfx::Device& device, const gfx::Rect& bounds);

}  // namespace plat::chart
