#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/chart/chart_plot.h"

namespace plat::chart {
namespace {

double ValueAt(const ChartSeries& series, size_t index) {
    const std::vector<double>& values = series.Values(ValueKind::kY);
    return index < values.size() ? values[index] : std::nan("");
}

ValueScale BarScale(const ChartModel& model, bool stacked, size_t count) {
    ScaleBuilder builder(true);
    if (!stacked) {
        for (const ChartSeries& series : model.series) {
            if (series.visible) builder.AddAll(series.Values(ValueKind::kY));
        }
        return builder.Build();
    }
    for (size_t i = 0; i < count; ++i) {
        double up = 0, down = 0;
        for (const ChartSeries& series : model.series) {
            const double value = ValueAt(series, i);
            if (!series.visible || !std::isfinite(value)) continue;
            (value >= 0 ? up : down) += std::clamp(value, -kLargestShownValue, kLargestShownValue);
        }
        builder.Add(up);
        builder.Add(down);
    }
    return builder.Build();
}

// A bar with a depth: its front, then its top and right side shaded.
void DepthBar(ChartPainter& painter, const gfx::Rect& front, int32_t depth, gfx::Colour colour) {
    const gfx::Point top[] = {{front.left, front.top},
                              {front.left + depth, front.top - depth},
                              {front.right + depth, front.top - depth},
                              {front.right, front.top}};
    const gfx::Point side[] = {{front.right, front.top},
                               {front.right + depth, front.top - depth},
                               {front.right + depth, front.bottom - depth},
                               {front.right, front.bottom}};
    painter.FillPolygon(side, Shaded(colour, 60), std::nullopt);
    painter.FillPolygon(top, Shaded(colour, 80), std::nullopt);
    painter.FillRect(front, colour, std::nullopt);
}

}  // namespace

void PlotBars(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotFrame& frame) {
    const size_t count = PointCount(model);
    const bool stacked = kind == ChartKind::kStackedBar;
    const ValueScale scale = BarScale(model, stacked, count);
    DrawValueAxis(painter, frame, scale, model.valueAxis.numberFormat);
    DrawCategoryAxis(painter, frame, model, count);
    if (count == 0) return;
    const gfx::Rect& plot = frame.plot;
    size_t shown = 0;
    for (const ChartSeries& series : model.series) shown += series.visible ? 1 : 0;
    if (shown == 0) return;
    const double slot = static_cast<double>(plot.Width()) / static_cast<double>(count);
    const double group = kind == ChartKind::kHistogram ? slot : slot * 0.7;
    const double width = stacked ? group : group / static_cast<double>(shown);
    const int32_t depth = HasDepth(kind) ? static_cast<int32_t>(std::min(slot * 0.25, plot.Height() / 8.0)) : 0;
    const int32_t zero = scale.Map(0, plot.bottom, plot.top);
    // The stacks' tops above and below zero, by category.
    std::vector<double> up(stacked ? count : 0, 0), down(stacked ? count : 0, 0);
    size_t place = 0;
    // A series at a time, its bars in category order: flat bars that fall in the same pixel
    // columns and meet are drawn as one (bars thinner than a pixel, ten thousand of them, cost
    // what a few hundred do).
    for (const ChartSeries& series : model.series) {
        if (!series.visible) continue;
        const size_t at = place++;
        MarkSeries(painter, model, series);
        std::optional<gfx::Rect> pending;
        for (size_t i = 0; i < count; ++i) {
            const double value = ValueAt(series, i);
            if (!std::isfinite(value)) continue;
            const double start = plot.left + slot * static_cast<double>(i) + (slot - group) / 2;
            const double left = stacked ? start : start + width * static_cast<double>(at);
            const auto x0 = static_cast<int32_t>(left);
            const int32_t x1 = std::max(x0 + 1, static_cast<int32_t>(left + width));
            int32_t from = zero, to = scale.Map(value, plot.bottom, plot.top);
            if (stacked) {
                double& base = value >= 0 ? up[i] : down[i];
                from = scale.Map(base, plot.bottom, plot.top);
                base += std::clamp(value, -kLargestShownValue, kLargestShownValue);
                to = scale.Map(base, plot.bottom, plot.top);
            }
            const gfx::Rect bar{x0, std::min(from, to), x1, std::max(from, to)};
            if (depth > 0) {
                DepthBar(painter, bar, depth, series.colour);
                continue;
            }
            if (pending && pending->left == bar.left && pending->right == bar.right && bar.top <= pending->bottom &&
                bar.bottom >= pending->top) {
                pending->top = std::min(pending->top, bar.top);
                pending->bottom = std::max(pending->bottom, bar.bottom);
                continue;
            }
            if (pending) painter.FillRect(*pending, series.colour, std::nullopt);
            pending = bar;
        }
        if (pending) painter.FillRect(*pending, series.colour, std::nullopt);
    }
}

}  // namespace plat::chart
