#include "platform/chart/chart_hit_test.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/chart/chart_axes.h"
#include "platform/chart/chart_kinds.h"
#include "platform/chart/chart_painter.h"
#include "platform/chart/chart_plot.h"
#include "platform/chart/series_decorations.h"
#include "platform/gfx/devices.h"

namespace plat::chart {
namespace {

// The point whose slot along the category axis holds x.
int32_t PointInSlot(const ChartModel& model, const gfx::Rect& plot, int32_t x) {
    const size_t count = PointCount(model);
    if (count == 0 || plot.IsEmpty() || x < plot.left || x >= plot.right) return -1;
    const int64_t slot = (int64_t{x} - plot.left) * static_cast<int64_t>(count) / plot.Width();
    return static_cast<int32_t>(std::min<int64_t>(slot, static_cast<int64_t>(count) - 1));
}

}  // namespace

ChartElement HitTestChart(const ChartModel& stored, const gfx::Rect& bounds, gfx::Point point) {
    const gfx::Rect area = bounds.Normalised();
    const std::optional<ChartKind> kind = KindOfType(stored.type);
    if (!kind || area.IsEmpty() || point.x < area.left || point.x >= area.right || point.y < area.top ||
        point.y >= area.bottom) {
        return {};
    }
    // Drawn as the window draws it: in plot order, the series then numbered in that order.
    const std::vector<size_t> sequence = PlotSequence(stored);
    const std::optional<ChartModel> drawn = DrawnModel(stored);
    const ChartModel& model = drawn ? *drawn : stored;
    // Nothing is kept of what it draws; its extent only needs to be a sound one.
    gfx::TraceDevice device(gfx::Size{std::max(1, area.right), std::max(1, area.bottom)});
    ChartPainter painter(device);
    painter.Probe(point);
    static_cast<void>(DrawChartWith(painter, model, area));
    ChartElement hit = painter.Hit();
    if (!IsSeriesPart(hit.kind)) return hit;
    if (hit.kind == ChartElementKind::kSeries && hit.point < 0 && UsesCategoryAxis(*kind)) {
        hit.point = PointInSlot(model, painter.PlotArea(), point.x);
    }
    if (hit.index >= 0 && static_cast<size_t>(hit.index) < sequence.size()) {
        hit.index = static_cast<int32_t>(sequence[static_cast<size_t>(hit.index)]);
    }
    return hit;
}

}  // namespace plat::chart
