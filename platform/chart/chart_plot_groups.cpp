/*
 * Draws a flat chart whose series fall into two groups of different kinds, such as bars with lines
 * over them. SubGroupKind tells whether there is a second group to draw, and PlotGroups then plots
 * the main group and the sub group over it in one plot area. Both passes read the same joined
 * scales, so equal values land at equal heights.
 */
#include <algorithm>
#include <optional>

#include "platform/chart/chart_plot.h"
#include "platform/chart/series_decorations.h"

namespace plat::chart {
namespace {

bool IsBarKind(ChartKind kind) {
    return kind == ChartKind::kBar || kind == ChartKind::kStackedBar || kind == ChartKind::kHistogram;
}

bool IsFlatGroupKind(ChartKind kind) {
    return IsBarKind(kind) || kind == ChartKind::kLine || kind == ChartKind::kStep || kind == ChartKind::kArea;
}

bool InSubGroup(const ChartSeries& series) { return series.decorations.chartGroup == 2; }

GroupScales ScalesOf(const ChartModel& model, ChartKind kind) {
    return IsBarKind(kind) ? BarScales(model, kind) : LineScales(model, kind);
}

// A scale that shows both.
ValueScale Joined(const ValueScale& a, const ValueScale& b) {
    ScaleBuilder builder(false);
    for (const ValueScale* scale : {&a, &b}) {
        builder.Add(scale->low);
        builder.Add(scale->high);
    }
    return builder.Build();
}

// With only one side present that side is used as it is, and with neither the result stays empty.
std::optional<ValueScale> Joined(const std::optional<ValueScale>& a, const std::optional<ValueScale>& b) {
    if (a && b) return Joined(*a, *b);
    return a ? a : b;
}

// The model with only one group's series shown (their places kept, so that marks and the hit
// test number them as the model does).
ChartModel GroupOnly(const ChartModel& model, bool sub) {
    ChartModel group = model;
    // A series hidden in the model stays hidden in both copies.
    for (ChartSeries& series : group.series) series.visible = series.visible && InSubGroup(series) == sub;
    return group;
}

void Plot(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotFrame& frame, PlotMarks& marks) {
    if (IsBarKind(kind)) return PlotBars(painter, model, kind, frame, marks);
    PlotLines(painter, model, kind, frame, marks);
}

}  // namespace

std::optional<ChartKind> SubGroupKind(const ChartModel& model, ChartKind main) {
    const std::optional<ChartKind> sub = KindOfType(model.parts.subGroupType);
    // Both kinds must be flat and must differ, since otherwise one ordinary pass draws the whole
    // chart.
    if (!sub || *sub == main || !IsFlatGroupKind(main) || !IsFlatGroupKind(*sub)) return std::nullopt;
    const bool any = std::any_of(model.series.begin(), model.series.end(),
                                 [](const ChartSeries& series) { return series.visible && InSubGroup(series); });
    return any ? sub : std::nullopt;
}

void PlotGroups(ChartPainter& painter, const ChartModel& model, ChartKind main, ChartKind sub, const PlotFrame& frame,
                PlotMarks& marks) {
    // Each kind's scales over every shown series, joined, so that both groups read on one axis.
    const GroupScales mainScales = ScalesOf(model, main);
    const GroupScales subScales = ScalesOf(model, sub);
    const GroupScales scales{Joined(mainScales.main, subScales.main), Joined(mainScales.second, subScales.second)};
    PlotFrame shared = frame;
    // The frame points at a local, so it is valid only until this function returns.
    shared.scales = &scales;
    Plot(painter, GroupOnly(model, false), main, shared, marks);
    // The first pass has drawn the axes, and a second drawing would lie over the main group's
    // marks.
    shared.axes = false;
    Plot(painter, GroupOnly(model, true), sub, shared, marks);
}

}  // namespace plat::chart
