#pragma once
// The chart's selection: the element a press in its picture selects, whether a selected element
// is still in the chart, and the automation object that stands for it.

#include <memory>

#include "chartserver/chart_document.h"
#include "common/dispatch/dispatch_part.h"
#include "platform/chart/chart_elements.h"
#include "platform/com/unknown.h"
#include "platform/gfx/geometry.h"

namespace kchart {

// Selects the element under the point of the chart drawn into `place`: a point of the series
// already selected (or of the selected point's series) selects that point, any other part of a
// series the series; a series' labels, error bars, trend line, drop lines or thrown spots select
// those; the chart's background selects nothing (the chart as a whole).
void SelectAt(ChartDocument& document, plat::gfx::Point point, const plat::gfx::Rect& place);

// Whether the element is in the chart as it stands: a shown title with its text, the legend
// shown, a series, point or additional text within the counts, an axis the chart's kind has, a
// series' part the series has.
bool IsInChart(const plat::chart::ChartModel& model, const plat::chart::ChartElement& element);

// The object of the element (null for none, or for one no longer in the chart).
plat::ComPtr<kelto::CDispatchPart> ElementObject(const std::shared_ptr<ChartDocument>& document,
                                                 const plat::chart::ChartElement& element);

}  // namespace kchart
