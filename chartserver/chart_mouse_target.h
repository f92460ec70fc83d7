#pragma once
// The embedded chart's mouse while it is active in place: a press of the left button in its
// place selects the element under it (chart_selection.h); the other mouse messages go on to the
// container.

#include <memory>

#include "chartserver/chart_document.h"
#include "platform/com/in_place_mouse_target.h"

namespace kchart {

// A new mouse target of the chart (one reference, the caller's).
plat::IInPlaceMouseTarget* NewChartMouseTarget(std::shared_ptr<ChartDocument> document);

}  // namespace kchart
