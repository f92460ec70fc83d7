// The generated Japanese sample text of 10 and of 1,000 pages laid out as a document and shown
// in the control's headless window, its print-image sheet sized 1280 x 1024 at 100%: a full
// paint of the sheet (invalidated whole, then painted through WM_PAINT), and scrolls of 100
// pixels down (the window content moved, the uncovered strip painted). The figures are
// milliseconds per paint and per scroll; the two documents show whether they grow with the
// document's length. The same full paint of the 10-page document with the layout grid shown
// (lines, or manuscript cells of one character each) against the paint without it. A split of
// the tile in two and the repaint of both.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "bench/panes/sheet_on_screen.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/view/grid/grid_painter.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "host/screen/screen_window.h"
#include "platform/win/windows.h"

namespace {

using bench_support::SheetOnScreen;
using Clock = std::chrono::steady_clock;
namespace gfx = plat::gfx;
namespace win = plat::win;

constexpr int32_t kScrollStep = 100;
constexpr int kScrolls = 60;

// Full paints of the sheet; the figure is milliseconds per paint.
void MeasureFullPaints(benchmark::State& state, vlk::CTileSheet& sheet) {
    const win::WindowHandle window = sheet.GetHandle();
    Clock::duration elapsed{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!win::InvalidateRect(window, nullptr) || !win::UpdateWindow(window)) {
            state.SkipWithError("the sheet could not be painted");
            return;
        }
        elapsed += Clock::now() - start;
    }
    state.counters["ms_per_paint"] =
        std::chrono::duration<double, std::milli>(elapsed).count() / static_cast<double>(state.iterations());
}

void BM_FullPaint(benchmark::State& state) {
    SheetOnScreen screen(state);
    if (screen.Sheet() != nullptr) MeasureFullPaints(state, *screen.Sheet());
}
BENCHMARK(BM_FullPaint)->ArgName("pages")->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);

// The grid of the second argument's pattern shown (-1: none): lines 2,000 apart quartered, or
// manuscript cells of one character each over the text area.
void BM_FullPaintWithGrid(benchmark::State& state) {
    SheetOnScreen screen(state);
    vlk::CViewSettings* settings = screen.TileSettings();
    if (screen.Sheet() == nullptr || settings == nullptr) return;
    const int32_t pattern = static_cast<int32_t>(state.range(1));
    vlk::CGridSettings& grid = settings->Grid();
    grid.display = pattern >= 0 ? 1 : 0;
    grid.pattern = pattern;
    if (pattern == vlk::grid_pattern::kManuscript) {
        grid.unit = 3;
        grid.lcHInterval = 2;
        grid.lcVInterval = 1;
        grid.isAdjustMargin = 1;
    }
    MeasureFullPaints(state, *screen.Sheet());
}
BENCHMARK(BM_FullPaintWithGrid)
    ->ArgNames({"pages", "pattern"})
    ->Args({10, -1})
    ->Args({10, 0})
    ->Args({10, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_Scroll100(benchmark::State& state) {
    SheetOnScreen screen(state);
    vlk::CTileSheet* sheet = screen.Sheet();
    if (sheet == nullptr) return;
    const gfx::Point top = sheet->GetOrigin();
    Clock::duration elapsed{};
    for (auto _ : state) {
        sheet->ScrollTo(top.x, top.y, 1);
        (void)khost::screen::PumpUntilIdle();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kScrolls; ++i) {
            const gfx::Point origin = sheet->GetOrigin();
            sheet->ScrollTo(origin.x, origin.y + kScrollStep, 1);
            (void)khost::screen::PumpUntilIdle();
        }
        elapsed += Clock::now() - start;
    }
    const gfx::Point end = sheet->GetOrigin();
    state.counters["scrolled_px"] = static_cast<double>(end.y - top.y);
    state.counters["ms_per_scroll"] = std::chrono::duration<double, std::milli>(elapsed).count() /
                                      (static_cast<double>(state.iterations()) * kScrolls);
}
BENCHMARK(BM_Scroll100)->ArgName("pages")->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The tile split in two at its centre by a vertical line and both tiles repainted; between
// rounds the undo of the split's layout record takes it back (not timed). Milliseconds per
// split and repaint.
void BM_SplitAndRepaint(benchmark::State& state) {
    SheetOnScreen screen(state);
    vlk::CPaneManager* manager = screen.Manager();
    vlk::CUndoJournal* journal = manager != nullptr ? manager->GetControl()->GetUndoJournal() : nullptr;
    if (screen.Sheet() == nullptr || journal == nullptr) return;
    Clock::duration elapsed{};
    for (auto _ : state) {
        vlk::CTileChild* tile = manager->GetFirstTile();
        const auto rect = tile != nullptr ? win::GetWindowRect(tile->GetHandle()) : std::nullopt;
        if (!rect) {
            state.SkipWithError("the tile is gone");
            return;
        }
        const Clock::time_point start = Clock::now();
        if (manager->SplitTileAtX(tile, rect->left + static_cast<int32_t>(rect->Width() / 2), 0) == nullptr) {
            state.SkipWithError("the tile could not be split");
            return;
        }
        (void)khost::screen::PumpUntilIdle();
        elapsed += Clock::now() - start;
        if (journal->Undo() != 1) {
            state.SkipWithError("the split could not be undone");
            return;
        }
        (void)khost::screen::PumpUntilIdle();
    }
    state.counters["ms_per_split"] =
        std::chrono::duration<double, std::milli>(elapsed).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SplitAndRepaint)->ArgName("pages")->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
