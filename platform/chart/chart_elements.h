#pragma once
// The parts of a chart a user points at: the plot area, a series or one of its points, a
// series' data labels, error bars, trend lines, drop lines and thrown spots, the legend, the
// titles, the axes and their titles, an additional text. The drawing marks what it draws with
// them so that a point can be traced back to the part under it (chart_hit_test.h).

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
    // From here on a series' parts (IsSeriesPart).
    kDataLabels,   // a series' data labels (all its kinds)
    kErrorBars,    // a series' error-bar set `part` (0 its own, 1 along X)
    kTrendLine,    // a series' trend line `part` (from 0)
    kDropLines,    // a series' drop lines of line kind `part`
    kThrownSpots,  // a series' thrown spots of line kind `part`
};

// Whether the kind is a series or a part of one (its index then numbers the series).
constexpr bool IsSeriesPart(ChartElementKind kind) {
    return kind == ChartElementKind::kSeries || kind == ChartElementKind::kPoint || kind >= ChartElementKind::kDataLabels;
}

struct ChartElement {
    ChartElementKind kind = ChartElementKind::kNone;
    int32_t index = -1;  // the series (from 0) or the additional text (from 0)
    int32_t point = -1;  // the point (from 0) of a series, when known
    int32_t part = -1;   // which of a series' error-bar sets, trend lines or line kinds
    bool operator==(const ChartElement&) const = default;
};

}  // namespace plat::chart
