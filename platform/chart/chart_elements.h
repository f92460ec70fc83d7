#pragma once
// The parts of a chart a user points at: the plot area, a series or one of its points, the
// legend, the titles, the axes and their titles, an additional text. The drawing marks what it
// draws with them so that a point can be traced back to the part under it (chart_hit_test.h).

#include <cstdint>

namespace plat::chart {

enum class ChartElementKind : int32_t {
    kNone = 0,  // the chart's background: the chart as a whole
    kPlotArea,
    kSeries,
    kPoint,
    kLegend,
    kTitle,
    kSubTitle,
    kValueAxis,
    kCategoryAxis,
    kValueAxisTitle,
    kCategoryAxisTitle,
    kAdditionalText,
    kValueUnitLabel,
    kCategoryUnitLabel,
};

struct ChartElement {
    ChartElementKind kind = ChartElementKind::kNone;
    int32_t index = -1;  // the series (from 0) or the additional text (from 0)
    int32_t point = -1;  // the point (from 0) of a series, when known
    bool operator==(const ChartElement&) const = default;
};

}  // namespace plat::chart
