// Puts of a pane object's display member (IPane DisplayTabMark, true and false in turn) over the
// 1280 x 1024 print-image sheet of the generated sample document: each put copies the tile's
// view settings, changes one mark and applies the copy to the tile (its panes made again and
// told). The repaint the puts leave is let run between rounds, outside the clock. The figure is
// microseconds per put.
#include <benchmark/benchmark.h>

#include <chrono>
#include <new>

#include "bench/panes/sheet_on_screen.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/member_table.h"
#include "control/automation/document/vireon_pane.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "host/screen/screen_window.h"

namespace {

using bench_support::SheetOnScreen;
using Clock = std::chrono::steady_clock;

constexpr int kPuts = 100;

void BM_PanePut(benchmark::State& state) {
    SheetOnScreen screen(state);
    vlk::CPaneManager* manager = screen.Manager();
    vlk::CTileChild* tile = screen.Tile();
    if (screen.Sheet() == nullptr || manager == nullptr || tile == nullptr || manager->GetControl() == nullptr) {
        state.SkipWithError("the sheet or its tile is missing");
        return;
    }
    auto* pane = new (std::nothrow) vlk::CVireonPane(*manager->GetControl(), tile->GetHandle());
    if (pane == nullptr) {
        state.SkipWithError("no pane object");
        return;
    }
    const plat::ComPtr<kelto::CDispatchPart> part = kelto::AdoptDispatch(pane);
    const char16_t* name = u"DisplayTabMark";
    const int32_t dispid = part->GetDispidOfName(name);
    bool on = false;
    Clock::duration elapsed{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kPuts; ++i) {
            kelto::CMacroArgs args(1);
            args.GetItemAt(0)->SetBool(on ? 1 : 0);
            kelto::CMacroValue result;
            part->InvokeByDispid(dispid, name, kelto::invoke_flag::kPropertyPut, args, result);
            on = !on;
        }
        elapsed += Clock::now() - start;
        (void)khost::screen::PumpUntilIdle();
    }
    state.counters["us_per_put"] = std::chrono::duration<double, std::micro>(elapsed).count() /
                                   (static_cast<double>(state.iterations()) * kPuts);
}
BENCHMARK(BM_PanePut)->ArgName("pages")->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
