#pragma once
// The value scale of a plot and its axes: the range of values shown, rounded out to even
// steps, mapped onto the plot's pixels, its numbers written in the axis's display format, and
// the axis lines, ticks and category labels drawn.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/chart/chart_model.h"
#include "platform/chart/chart_painter.h"

namespace plat::chart {

// Values beyond this magnitude are drawn as if they were at it.
inline constexpr double kLargestShownValue = 1e300;

struct ValueScale {
    double low = 0;
    double high = 1;
    double step = 0.2;
    int32_t steps = 5;  // low + steps * step reaches high

    // Where a value lies between `from` (the low end) and `to` (the high end) in pixels;
    // values outside the range are held a plot's length beyond it.
    int32_t Map(double value, int32_t from, int32_t to) const;
};

// Gathers the finite values a plot shows, then rounds the range out to at most about ten even
// steps. With includeZero the range reaches 0. No values give 0 to 1.
class ScaleBuilder {
public:
    explicit ScaleBuilder(bool includeZero);
    void Add(double value);
    void AddAll(std::span<const double> values);
    ValueScale Build() const;

private:
    double low_, high_;
    bool any_ = false;
};

// The value as the axis writes it: the decimals, digit grouping and percent sign of a display
// format ("#,##0.00", "0.0%"); general for an empty or other format.
std::u16string AxisNumber(double value, std::u16string_view format);

// The points of a plot along the category axis: how many there are (the categories, else the
// longest series), and the label of point i (its category, else its number).
size_t PointCount(const ChartModel& model);
std::u16string CategoryLabel(const ChartModel& model, size_t index);

struct GroupScales;

struct PlotFrame {
    gfx::Rect plot;      // the plot area
    int32_t textHeight;  // of labels
    // Whether the value axis's numbers and the category (or X) axis's labels are shown.
    bool valueLabels = true;
    bool categoryLabels = true;
    // The directions they are drawn in (text_orientation.h).
    int32_t valueOrientation = kTextHorizontal;
    int32_t categoryOrientation = kTextHorizontal;
    // The scales to draw against when the plot shares them (a chart of two groups); null: its own.
    const GroupScales* scales = nullptr;
    // Whether the plot draws the axes (the second of two plots over one frame does not).
    bool axes = true;
};

// The value axis on the left of the plot with its numbers and grid lines.
void DrawValueAxis(ChartPainter& painter, const PlotFrame& frame, const ValueScale& scale, std::u16string_view format);

// Whether a shown series lies on the second axis group (drawn against a value axis of its
// own on the right of the plot).
bool UsesSecondAxis(const ChartModel& model);
// Whether the series is shown and lies on axis group `group` (1 or 2).
bool InAxisGroup(const ChartSeries& series, int32_t group);

// The value scales of a plot's two axis groups: the main one on the left, the second one on
// the right while a shown series lies on it.
struct GroupScales {
    ValueScale main;
    std::optional<ValueScale> second;
    const ValueScale& Of(const ChartSeries& series) const;
};
// The scales `scaleOf` gives for group 1 and, when the model uses it, group 2.
GroupScales MakeGroupScales(const ChartModel& model, const std::function<ValueScale(int32_t group)>& scaleOf);
// The value axis of each group: the main one as DrawValueAxis draws it, the second one on the
// right with its numbers beside it (no grid lines of its own).
void DrawValueAxes(ChartPainter& painter, const PlotFrame& frame, const GroupScales& scales, std::u16string_view format);
// The category axis along the bottom and the labels under the point centres (every label when
// there is room, else every n-th).
void DrawCategoryAxis(ChartPainter& painter, const PlotFrame& frame, const ChartModel& model, size_t count);
// The horizontal axis of a scatter plot, with numbers.
void DrawNumberAxis(ChartPainter& painter, const PlotFrame& frame, const ValueScale& scale, std::u16string_view format);

}  // namespace plat::chart
