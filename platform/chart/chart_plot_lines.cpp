/*
 * Draws line, step and area charts, flat or with a depth. PlotLines takes its scales from the
 * frame or from LineScales, draws the axes, then goes through the visible series. For each one it
 * records the point marks and cuts the values into unbroken runs, which become areas, ribbons or
 * polylines. Marks and runs use the same slot width, scale and depth offset, so a mark sits on the
 * drawn shape.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/chart/chart_decorations.h"
#include "platform/chart/chart_plot.h"
#include "platform/chart/element_drawing.h"

namespace plat::chart {
namespace {

// The runs of points a series' finite values make (a missing value breaks the line).
std::vector<std::vector<gfx::Point>> Runs(const ChartSeries& series, const ValueScale& scale, const gfx::Rect& plot,
                                          double slot, bool steps, gfx::Point offset) {
    // One empty run is there from the start, so back() is always valid.
    std::vector<std::vector<gfx::Point>> runs(1);
    const std::vector<double>& values = series.Values(ValueKind::kY);
    for (size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i])) {
            // Several missing values in a row open only one new run: 3, missing, missing, 5 gives
            // two runs of one value each.
            if (!runs.back().empty()) runs.emplace_back();
            continue;
        }
        // With the plot's left at 10 and a slot of 40, point 2 is centred at 10 + 40 * 2.5 = 110.
        const double centre = plot.left + slot * (static_cast<double>(i) + 0.5);
        const int32_t y = scale.Map(values[i], plot.bottom, plot.top) + offset.y;
        std::vector<gfx::Point>& run = runs.back();
        if (steps) {
            const auto left = static_cast<int32_t>(centre - slot / 2) + offset.x;
            // The riser from the previous level stands on the slot's left edge. After a gap the
            // run is empty and gets no riser.
            if (!run.empty()) run.push_back({left, run.back().y});
            run.push_back({left, y});
            run.push_back({static_cast<int32_t>(centre + slot / 2) + offset.x, y});
        } else {
            run.push_back({static_cast<int32_t>(centre) + offset.x, y});
        }
    }
    // A trailing missing value, or a series without finite values, leaves an empty run. It must
    // go, because Area reads the front and back of each run.
    if (runs.back().empty()) runs.pop_back();
    return runs;
}

// The area under a run, down to the zero line, outlined when given.
void Area(ChartPainter& painter, const std::vector<gfx::Point>& run, int32_t zero, gfx::Colour colour,
          std::optional<gfx::Colour> outline) {
    std::vector<gfx::Point> polygon = run;
    polygon.push_back({run.back().x, zero});
    polygon.push_back({run.front().x, zero});
    painter.FillPolygon(polygon, colour, outline);
}

// A line with a depth: a band between the run and its copy moved back by `depth`.
void Ribbon(ChartPainter& painter, const std::vector<gfx::Point>& run, int32_t depth, gfx::Colour colour,
            gfx::Colour outline) {
    // Each pair of neighbours makes one band, so a run of a single point draws nothing.
    for (size_t i = 1; i < run.size(); ++i) {
        const gfx::Point band[] = {run[i - 1], run[i], {run[i].x + depth, run[i].y - depth},
                                   {run[i - 1].x + depth, run[i - 1].y - depth}};
        // Pixel y grows downwards, so a smaller y is a rising stretch. It gets shade 70, level and
        // falling stretches 90.
        painter.FillPolygon(band, Shaded(colour, run[i].y < run[i - 1].y ? 70 : 90), outline);
    }
}

// Where each finite value of a series is drawn: over its category's centre.
void Mark(SeriesMarks& marks, const ChartSeries& series, const ValueScale& scale, const gfx::Rect& plot, double slot,
          int32_t back) {
    const std::vector<double>& values = series.Values(ValueKind::kY);
    for (size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i])) continue;
        const auto x = static_cast<int32_t>(plot.left + slot * (static_cast<double>(i) + 0.5));
        // The depth moves the point right and up by the same amount, and is kept in the mark as
        // well.
        marks.points.push_back(
            PointMark{i, {x + back, scale.Map(values[i], plot.bottom, plot.top) - back}, values[i], values[i], std::nan(""), back});
    }
}

}  // namespace

GroupScales LineScales(const ChartModel& model, ChartKind kind) {
    const bool area = kind == ChartKind::kArea || kind == ChartKind::kArea3D;
    return MakeGroupScales(model, [&](int32_t group) {
        ScaleBuilder builder(area);
        for (const ChartSeries& series : model.series) {
            if (!InAxisGroup(series, group)) continue;
            builder.AddAll(series.Values(ValueKind::kY));
            // The ends of error bars count towards the scale too, not just the values they belong
            // to.
            AddErrorBarEnds(builder, series, series.Values(ValueKind::kY));
        }
        return builder.Build();
    });
}

void PlotLines(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotFrame& frame,
               PlotMarks& marks) {
    const size_t count = PointCount(model);
    const bool area = kind == ChartKind::kArea || kind == ChartKind::kArea3D;
    // Scales given in the frame win, which lets two groups of different kinds share one axis.
    const GroupScales scales = frame.scales != nullptr ? *frame.scales : LineScales(model, kind);
    if (frame.axes) {
        DrawValueAxes(painter, frame, scales, model.valueAxis.numberFormat);
        DrawCategoryAxis(painter, frame, model, count);
    }
    // Without points the axes are still drawn, but the slot width below would divide by zero.
    if (count == 0) return;
    const gfx::Rect& plot = frame.plot;
    const double slot = static_cast<double>(plot.Width()) / static_cast<double>(count);
    marks.plot = plot;
    marks.slot = slot;
    const bool depth = HasDepth(kind);
    // A slot of 40 and a plot height of 160 give min(20, 10) + 1 = 11 pixels per layer. The added
    // 1 keeps neighbouring layers apart even in narrow slots.
    const int32_t layer = depth ? static_cast<int32_t>(std::min(slot / 2, plot.Height() / 16.0)) + 1 : 0;
    // With a depth the last series stands at the back and is drawn first.
    const size_t total = model.series.size();
    for (size_t n = 0; n < total; ++n) {
        const size_t index = depth ? total - 1 - n : n;
        const ChartSeries& series = model.series[index];
        if (!series.visible) continue;
        MarkSeries(painter, model, series);
        // The layer follows the series' place in the model, so a hidden series leaves its layer
        // empty and the others stay where they are.
        const auto back = static_cast<int32_t>(index) * layer;
        const gfx::Point offset{back, -back};
        const ValueScale& scale = scales.Of(series);
        const int32_t zero = scale.Map(0, plot.bottom, plot.top);
        Mark(marks.Add(index, scale), series, scale, plot, slot, back);
        for (const std::vector<gfx::Point>& run : Runs(series, scale, plot, slot, kind == ChartKind::kStep, offset)) {
            // A border outlines an area or a ribbon and draws a line in its colour.
            if (area) {
                // The base line moves back with the run, or areas in the rear layers would reach
                // down to the front one's zero line.
                Area(painter, run, zero + offset.y, series.colour, SeriesOutline(series.look));
            } else if (depth) {
                Ribbon(painter, run, layer, series.colour, SeriesLineColour(series.look, series.colour));
            } else {
                painter.Polyline(run, SeriesLineColour(series.look, series.colour), 0);
            }
        }
    }
}

}  // namespace plat::chart
