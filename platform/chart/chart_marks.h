#pragma once
// Where a plot put each series' points, kept for what is drawn over them (data labels, error
// bars, drop lines, thrown spots, trend lines): the point's place on the page, its value and the
// scales it was drawn against.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/chart/chart_axes.h"
#include "platform/gfx/geometry.h"

namespace plat::chart {

struct PointMark {
    size_t point = 0;     // the point's number in its series, from 0
    gfx::Point at;        // where its value is drawn: a bar's end, a line's or scatter point, a slice's middle
    double value = 0;     // the point's value
    double level = 0;     // where it stands on the value scale (a stacked bar: the stack's end)
    double x = std::nan("");  // a scatter point's X value
    int32_t back = 0;     // how far a depth moved the point right and up
};

struct SeriesMarks {
    size_t series = 0;  // in the model drawn
    ValueScale scale;   // the value scale the series was drawn against
    std::optional<ValueScale> xScale;  // a scatter plot's horizontal scale
    std::vector<PointMark> points;     // in the order of the points (a scatter plot: of the values)

    // Where a level of the value scale lies across the plot for a mark (its depth included).
    int32_t LevelY(double level, const PointMark& mark, const gfx::Rect& plot) const {
        return scale.Map(level, plot.bottom, plot.top) - mark.back;
    }
};

struct PlotMarks {
    gfx::Rect plot;    // the plot (with a depth, its front face)
    double slot = 0;   // the width a category takes; 0 where there are no categories
    std::vector<SeriesMarks> series;

    SeriesMarks& Add(size_t series, const ValueScale& scale) {
        this->series.push_back(SeriesMarks{series, scale, std::nullopt, {}});
        return this->series.back();
    }
};

}  // namespace plat::chart
