#pragma once
// The mark of the chart's selected element, drawn over the chart where the user sees it (the
// window, never a printout): small squares at the corners and the middles of the sides of the
// box the element takes, or for a series at each of its points, for a point at it.

#include <vector>

#include "platform/chart/chart_elements.h"
#include "platform/chart/chart_model.h"
#include "platform/gfx/device.h"
#include "platform/gfx/geometry.h"

namespace plat::chart {

// The squares of the mark when the chart is drawn into `bounds`; none for nothing selected,
// an element that is not drawn, an empty rectangle or a type that names no kind.
std::vector<gfx::Rect> SelectionHandles(const ChartModel& model, const ChartElement& element, const gfx::Rect& bounds);

// Draws the squares of the mark over the chart drawn into `bounds` (false when the device
// failed a primitive).
[[nodiscard]] bool DrawSelectionMark(const ChartModel& model, const ChartElement& element, gfx::Device& device,
                                     const gfx::Rect& bounds);

}  // namespace plat::chart
