// The start-indent marker of the horizontal ruler dragged across the ruler of a 1280 x 1024
// print-image sheet over the generated sample document: each step is one mouse move while the
// marker is held (the drag images and the dotted line across the sheet taken off, the position
// snapped, both drawn again). The figure is microseconds per step; the drag is let go with the
// right button, so the document never changes.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/panes/sheet_on_screen.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/tile_child.h"
#include "host/screen/screen_window.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace {

using bench_support::SheetOnScreen;
using Clock = std::chrono::steady_clock;
namespace win = plat::win;

// Steps of a drag: to the right and back by one pixel each.
constexpr int kSteps = 400;

void Send(vlk::CVireRulerGauge& gauge, uint32_t message, plat::gfx::Point point) {
    (void)win::SendMessage(gauge.GetHandle(), message, win::MK_LBUTTON, win::PackPointParam(point));
}

void BM_RulerDragStep(benchmark::State& state) {
    SheetOnScreen screen(state);
    vlk::CTileChild* tile = screen.Tile();
    auto* gauge = tile != nullptr ? dynamic_cast<vlk::CVireRulerGauge*>(tile->GetPane(vlk::kPaneHRuler)) : nullptr;
    vlk::CRulerMarker marker;
    if (screen.Sheet() == nullptr || gauge == nullptr || !gauge->GetMarker(vlk::ruler_marker::kUpperStart, 0, marker)) {
        state.SkipWithError("the ruler or its start-indent marker is missing");
        return;
    }
    const plat::gfx::Point grab{marker.rect.left + 5, marker.rect.top + 2};
    Clock::duration elapsed{};
    for (auto _ : state) {
        Send(*gauge, win::WM_MOUSEMOVE, grab);
        Send(*gauge, win::WM_LBUTTONDOWN, grab);
        if (!gauge->IsDragging()) {
            state.SkipWithError("the marker could not be grabbed");
            return;
        }
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kSteps; ++i) {
            const int32_t offset = i < kSteps / 2 ? i : kSteps - i;
            Send(*gauge, win::WM_MOUSEMOVE, {grab.x + offset, grab.y});
        }
        elapsed += Clock::now() - start;
        (void)win::SendMessage(gauge->GetHandle(), win::WM_RBUTTONDOWN, 0, win::PackPointParam(grab));
        (void)khost::screen::PumpUntilIdle();
    }
    state.counters["us_per_step"] = std::chrono::duration<double, std::micro>(elapsed).count() /
                                    (static_cast<double>(state.iterations()) * kSteps);
}
BENCHMARK(BM_RulerDragStep)->ArgName("pages")->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
