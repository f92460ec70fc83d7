/*
 * Draws a chart's bars, whether side by side, stacked, touching or with a depth, and works out the
 * value scales they stand against. The scales come from the frame when it carries them and are
 * otherwise built here, one for each axis group. Bars are then drawn a series at a time, and the
 * place of each finite value is left in the marks. For stacked bars, scale building and drawing
 * each add up the values, and the two sums must follow the same rules or bars would end off their
 * scale.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "platform/chart/chart_decorations.h"
#include "platform/chart/chart_plot.h"
#include "platform/chart/element_drawing.h"

namespace plat::chart {
namespace {

// A series shorter than the category count answers NaN for the missing places, which callers skip
// with isfinite.
double ValueAt(const ChartSeries& series, size_t index) {
    const std::vector<double>& values = series.Values(ValueKind::kY);
    return index < values.size() ? values[index] : std::nan("");
}

// The scale of the series of one axis group (stacked: the stacks' ends above and below zero).
ValueScale BarScale(const ChartModel& model, bool stacked, size_t count, int32_t group) {
    ScaleBuilder builder(true);
    if (!stacked) {
        for (const ChartSeries& series : model.series) {
            if (!InAxisGroup(series, group)) continue;
            builder.AddAll(series.Values(ValueKind::kY));
            AddErrorBarEnds(builder, series, series.Values(ValueKind::kY));
        }
        return builder.Build();
    }
    // The stacks grow a series at a time; each series' error bars stand on its stack's ends.
    std::vector<double> up(count, 0), down(count, 0), levels(count);
    for (const ChartSeries& series : model.series) {
        if (!InAxisGroup(series, group)) continue;
        for (size_t i = 0; i < count; ++i) {
            const double value = ValueAt(series, i);
            // Cleared for each series, since the level of the series before would otherwise stand
            // in for a missing value.
            levels[i] = std::nan("");
            if (!std::isfinite(value)) continue;
            // Positive and negative values grow separate stacks: 3, -2 and 4 in one category end
            // at 7 and -2. Zero counts with the positive ones.
            double& end = value >= 0 ? up[i] : down[i];
            end += std::clamp(value, -kLargestShownValue, kLargestShownValue);
            levels[i] = end;
        }
        const std::vector<double>& values = series.Values(ValueKind::kY);
        // Values may be shorter or longer than the category count while levels has exactly that
        // many, so both spans are cut to the smaller length and stay matched by index.
        AddErrorBarEnds(builder, series, std::span<const double>(values).first(std::min(values.size(), count)),
                        std::span<const double>(levels).first(std::min(values.size(), count)));
    }
    // The final sums are enough, because each stack only moves away from zero as series are added.
    builder.AddAll(up);
    builder.AddAll(down);
    return builder.Build();
}

// A bar with a depth: its front, then its top and right side shaded, each outlined when given.
void DepthBar(ChartPainter& painter, const gfx::Rect& front, int32_t depth, gfx::Colour colour,
              std::optional<gfx::Colour> outline) {
    // The back edge is shifted right and up by the depth: a front from (10,20) to (30,60) with
    // depth 5 has its top's back corners at (15,15) and (35,15).
    const gfx::Point top[] = {{front.left, front.top},
                              {front.left + depth, front.top - depth},
                              {front.right + depth, front.top - depth},
                              {front.right, front.top}};
    const gfx::Point side[] = {{front.right, front.top},
                               {front.right + depth, front.top - depth},
                               {front.right + depth, front.bottom - depth},
                               {front.right, front.bottom}};
    // The side is darker than the top, and the front comes last so that it covers the edges they
    // share.
    painter.FillPolygon(side, Shaded(colour, 60), outline);
    painter.FillPolygon(top, Shaded(colour, 80), outline);
    painter.FillRect(front, colour, outline);
}

}  // namespace

GroupScales BarScales(const ChartModel& model, ChartKind kind) {
    const size_t count = PointCount(model);
    const bool stacked = kind == ChartKind::kStackedBar;
    return MakeGroupScales(model, [&](int32_t group) { return BarScale(model, stacked, count, group); });
}

void PlotBars(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotFrame& frame,
              PlotMarks& marks) {
    const size_t count = PointCount(model);
    const bool stacked = kind == ChartKind::kStackedBar;
    const GroupScales scales = frame.scales != nullptr ? *frame.scales : BarScales(model, kind);
    if (frame.axes) {
        DrawValueAxes(painter, frame, scales, model.valueAxis.numberFormat);
        DrawCategoryAxis(painter, frame, model, count);
    }
    // The axes are already drawn, so an empty chart still shows them. Returning here also keeps
    // the division by count below from dividing by zero, as the test of shown does for the bar
    // width.
    if (count == 0) return;
    const gfx::Rect& plot = frame.plot;
    size_t shown = 0;
    for (const ChartSeries& series : model.series) shown += series.visible ? 1 : 0;
    if (shown == 0) return;
    // A plot 400 wide with 4 categories gives slots of 100 and groups of 70, so two series get
    // bars 35 wide, the first starting 15 into its slot. Histogram groups fill the slot, so
    // neighbouring ones touch.
    const double slot = static_cast<double>(plot.Width()) / static_cast<double>(count);
    const double group = kind == ChartKind::kHistogram ? slot : slot * 0.7;
    const double width = stacked ? group : group / static_cast<double>(shown);
    // A quarter of the slot, but at most an eighth of the plot's height. Slots under 4 units
    // truncate to a depth of 0, and the bars then take the flat path.
    const int32_t depth = HasDepth(kind) ? static_cast<int32_t>(std::min(slot * 0.25, plot.Height() / 8.0)) : 0;
    marks.plot = plot;
    marks.slot = slot;
    // The stacks' tops above and below zero, by category and axis group.
    std::array<std::vector<double>, 2> up, down;
    if (stacked) up.fill(std::vector<double>(count, 0));
    down = up;
    size_t place = 0;
    // A series at a time, its bars in category order: flat bars that fall in the same pixel
    // columns and meet are drawn as one (bars thinner than a pixel, ten thousand of them, cost
    // what a few hundred do).
    for (size_t index = 0; index < model.series.size(); ++index) {
        const ChartSeries& series = model.series[index];
        if (!series.visible) continue;
        // Counts shown series only, so a hidden one leaves no gap, while the marks keep the index
        // in the model.
        const size_t at = place++;
        const ValueScale& scale = scales.Of(series);
        const int32_t zero = scale.Map(0, plot.bottom, plot.top);
        const size_t axis = series.decorations.axisGroup == 2 ? 1 : 0;
        SeriesMarks& points = marks.Add(index, scale);
        // No point is given, because one merged rectangle below may cover several categories.
        MarkSeries(painter, model, series);
        std::optional<gfx::Rect> pending;
        // A series with a border outlines its bars in the border's colour.
        const std::optional<gfx::Colour> outline = SeriesOutline(series.look);
        for (size_t i = 0; i < count; ++i) {
            const double value = ValueAt(series, i);
            if (!std::isfinite(value)) continue;
            const double start = plot.left + slot * static_cast<double>(i) + (slot - group) / 2;
            const double left = stacked ? start : start + width * static_cast<double>(at);
            const auto x0 = static_cast<int32_t>(left);
            // At least one unit wide: a bar at 12.2 with width 0.3 covers 12 to 13 rather than
            // vanishing.
            const int32_t x1 = std::max(x0 + 1, static_cast<int32_t>(left + width));
            int32_t from = zero, to = scale.Map(value, plot.bottom, plot.top);
            double level = value;
            if (stacked) {
                // The start is mapped before the value is added and the end after it. With 3 and
                // then 4, the second bar runs from 3 to 7 and its level is 7. The clamp is the one
                // BarScale uses.
                double& base = value >= 0 ? up[axis][i] : down[axis][i];
                from = scale.Map(base, plot.bottom, plot.top);
                base += std::clamp(value, -kLargestShownValue, kLargestShownValue);
                to = scale.Map(base, plot.bottom, plot.top);
                level = base;
            }
            const gfx::Rect bar{x0, std::min(from, to), x1, std::max(from, to)};
            // Recorded before any merging, so each finite value keeps its own mark, placed at the
            // bar's value end even when that is the lower edge.
            points.points.push_back(PointMark{i, {x0 + (x1 - x0) / 2, to}, value, level});
            if (depth > 0) {
                DepthBar(painter, bar, depth, series.colour, outline);
                continue;
            }
            // Rows 10 to 60 and 40 to 60 in the same columns become one rectangle; 10 to 20 and 30
            // to 40 do not meet, so the first is drawn and the second waits.
            if (pending && pending->left == bar.left && pending->right == bar.right && bar.top <= pending->bottom &&
                bar.bottom >= pending->top) {
                pending->top = std::min(pending->top, bar.top);
                pending->bottom = std::max(pending->bottom, bar.bottom);
                continue;
            }
            if (pending) painter.FillRect(*pending, series.colour, outline);
            pending = bar;
        }
        // Draws the last waiting rectangle, which no later bar would push out. It cannot carry
        // into the next series, whose colour and outline may differ.
        if (pending) painter.FillRect(*pending, series.colour, outline);
    }
}

}  // namespace plat::chart
