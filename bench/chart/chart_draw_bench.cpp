// A chart of 10 series of 1,000 points each drawn on a 640 x 480 bitmap, as the window draws an
// embedded chart: the bar, line and scatter kinds.

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/chart/chart_drawing.h"
#include "platform/gfx/devices.h"

namespace {

constexpr plat::gfx::Rect kBounds{0, 0, 640, 480};

plat::chart::ChartModel TenByThousand(int32_t type) {
    plat::chart::ChartModel model;
    model.type = type;
    for (size_t s = 0; s < 10; ++s) {
        plat::chart::ChartSeries series;
        series.colour = plat::chart::DefaultSeriesColour(s);
        for (size_t i = 0; i < 1000; ++i) {
            series.Values(plat::chart::ValueKind::kY).push_back(std::sin(static_cast<double>(i + s * 37) / 50) * 100);
            series.Values(plat::chart::ValueKind::kX).push_back(static_cast<double>(i));
        }
        model.series.push_back(std::move(series));
    }
    return model;
}

void BM_DrawTenSeriesOfAThousandPoints(benchmark::State& state) {
    const plat::chart::ChartModel model = TenByThousand(static_cast<int32_t>(state.range(0)));
    const auto device = plat::gfx::CreateBitmapDevice(kBounds, 24, plat::gfx::kWhite);
    for (auto _ : state) {
        if (!plat::chart::DrawChart(model, *device, kBounds)) state.SkipWithError("not drawn");
    }
}
BENCHMARK(BM_DrawTenSeriesOfAThousandPoints)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
