#pragma once
// The plots of the chart kinds, each drawn into the plot frame that chart_drawing.cpp lays
// out (the plot area and the label height), with its own axes. Each leaves in `marks` where it
// put the shown series' points.

#include <optional>

#include "platform/chart/chart_axes.h"
#include "platform/chart/chart_kinds.h"
#include "platform/chart/chart_marks.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/chart_painter.h"

namespace plat::chart {

// The chart drawn through the painter (chart_drawing.h's DrawChart and the hit test share it):
// the model's series in the order they are drawn. Where the plot put the points goes into
// `kept` when given.
[[nodiscard]] bool DrawChartWith(ChartPainter& painter, const ChartModel& model, const gfx::Rect& bounds,
                                 PlotMarks* kept = nullptr);
// The model as it is drawn, when it differs from the stored one: the series in their plot order,
// each in its fill's colour.
std::optional<ChartModel> DrawnModel(const ChartModel& stored);

// Marks what the painter draws next as the series (one of the model's) and, when given, its
// point (from 0).
inline void MarkSeries(ChartPainter& painter, const ChartModel& model, const ChartSeries& series, int32_t point = -1) {
    painter.Mark({ChartElementKind::kSeries, static_cast<int32_t>(&series - model.series.data()), point});
}

// The colour a shape of `colour` takes on a face turned away from the light (0 to 100 percent
// of its brightness).
gfx::Colour Shaded(gfx::Colour colour, int32_t percent);

// The scales bars and lines (steps, areas) of the kind take for the model's shown series.
GroupScales BarScales(const ChartModel& model, ChartKind kind);
GroupScales LineScales(const ChartModel& model, ChartKind kind);

// The kind the sub group's series are drawn in beside the main kind's: its own type's, when
// a shown series is in it and both kinds are flat bars, lines, steps or areas of different
// kinds; none otherwise (every series is then drawn in the main kind).
std::optional<ChartKind> SubGroupKind(const ChartModel& model, ChartKind main);
// The main group's series in the main kind, then the sub group's in its kind, over one frame
// against scales that take in both.
void PlotGroups(ChartPainter& painter, const ChartModel& model, ChartKind main, ChartKind sub, const PlotFrame& frame,
                PlotMarks& marks);

// Bars side by side, stacked, touching (the histogram) or with a depth.
void PlotBars(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotFrame& frame,
              PlotMarks& marks);
// Lines, steps and areas, flat or with a depth.
void PlotLines(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotFrame& frame,
               PlotMarks& marks);
// The pie (the first series' values as slices), the multiple pie (a ring a series) and the
// radar chart.
void PlotRound(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotFrame& frame,
               PlotMarks& marks);
// Scatter plots (with an X column a series, one shared X column, or X, Y and Z values).
void PlotScatter(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotFrame& frame,
                 PlotMarks& marks);
// The box-and-whisker chart (a box a series) and the stock chart (open, high, low, close).
void PlotSpread(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotFrame& frame,
                PlotMarks& marks);

}  // namespace plat::chart
