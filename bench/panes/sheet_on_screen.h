#pragma once
// The generated sample document of a benchmark's page count (its first argument) shown in the
// control's headless window, the print-image sheet of the first tile sized 1280 x 1024 at 100%,
// on a virtual clock and a registry in memory (the built-in defaults make the window). The
// window goes with the object; a set-up that fails skips the benchmark with its reason.

#include <benchmark/benchmark.h>

#include "bench/layout/sample_document.h"
#include "platform/base/clock.h"
#include "platform/gfx/geometry.h"
#include "platform/registry/registry.h"

namespace vlk {
class CPaneManager;
class CTileChild;
class CTileSheet;
class CViewSettings;
}  // namespace vlk

namespace bench_support {

inline constexpr plat::gfx::Size kSheetSize{1280, 1024};

class SheetOnScreen {
public:
    explicit SheetOnScreen(benchmark::State& state);
    ~SheetOnScreen();
    SheetOnScreen(const SheetOnScreen&) = delete;
    SheetOnScreen& operator=(const SheetOnScreen&) = delete;

    // The control's pane manager, the first tile and its sheet; null when the set-up failed.
    vlk::CPaneManager* Manager() const;
    vlk::CTileChild* Tile() const;
    vlk::CTileSheet* Sheet() const { return sheet_; }
    // The view settings of the sheet's tile; null when there is no sheet.
    vlk::CViewSettings* TileSettings() const;

private:
    // The windows' timers run on this clock, moved on only while the window settles.
    plat::VirtualClock clock_;
    plat::ScopedClock clockScope_{clock_};
    plat::Registry registry_;
    plat::Registry* previousRegistry_ = nullptr;
    SampleDocument* document_ = nullptr;
    vlk::CTileSheet* sheet_ = nullptr;
};

}  // namespace bench_support
