/*
 * Builds the scene the pane benchmarks measure on and takes it down again. The constructor
 * installs a private registry, fetches and lays out the document, opens the window, then resizes
 * it once the sheet's client area can be measured. A step that fails skips the benchmark and
 * leaves the sheet null, which is what callers test, since the manager and tile may still be
 * found.
 */
#include "bench/panes/sheet_on_screen.h"

#include <optional>

#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/control_window.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "host/screen/screen_window.h"
#include "platform/win/windows.h"

namespace bench_support {

namespace gfx = plat::gfx;
namespace win = plat::win;

SheetOnScreen::SheetOnScreen(benchmark::State& state) {
    previousRegistry_ = plat::InstallRegistry(&registry_);
    document_ = SampleDocument::Generated(static_cast<int32_t>(state.range(0)));
    // The document is borrowed: the destructor takes down its window but does not delete it.
    if (document_ == nullptr || document_->Manager().LayoutAll() != 1) {
        state.SkipWithError("the sample document could not be set up");
        return;
    }
    const win::WindowHandle window = khost::screen::OpenControlWindow(document_->Control(), kSheetSize, clock_);
    vlk::CTileChild* tile = Tile();
    sheet_ = tile != nullptr ? tile->GetActiveSheet() : nullptr;
    const auto client = sheet_ != nullptr ? win::GetClientRect(sheet_->GetHandle()) : std::nullopt;
    if (window == 0 || !client) {
        state.SkipWithError("the control window or its sheet could not be made");
        sheet_ = nullptr;
        return;
    }
    // Widen the window by what the rulers and scroll bars take, so that the sheet gets the size.
    const gfx::Size windowSize{kSheetSize.width * 2 - static_cast<int32_t>(client->Width()),
                               kSheetSize.height * 2 - static_cast<int32_t>(client->Height())};
    // The window grows by what the sheet lacks: a 1240 x 980 client area is 40 and 44 short,
    // giving a 1320 x 1068 window.
    if (!win::MoveWindow(window, gfx::Rect{0, 0, windowSize.width, windowSize.height}) ||
        !khost::screen::Settle(clock_)) {
        state.SkipWithError("the control window could not be sized");
        sheet_ = nullptr;
        return;
    }
    // Measured again because the resize is not checked against the wanted size; the counters show
    // what was reached.
    const auto sized = win::GetClientRect(sheet_->GetHandle());
    state.counters["sheet_width"] = static_cast<double>(sized ? sized->Width() : 0);
    state.counters["sheet_height"] = static_cast<double>(sized ? sized->Height() : 0);
}

SheetOnScreen::~SheetOnScreen() {
    // The window goes while its registry is still installed and clock_, a member, still exists.
    if (document_ != nullptr) vlk::DestroyControlWindow(document_->Control());
    (void)plat::InstallRegistry(previousRegistry_);
}

vlk::CPaneManager* SheetOnScreen::Manager() const {
    return document_ != nullptr ? vlk::GetPaneManager(&document_->Control()) : nullptr;
}

// Looked up on every call, whereas the sheet is kept from set-up.
vlk::CTileChild* SheetOnScreen::Tile() const {
    vlk::CPaneManager* manager = Manager();
    return manager != nullptr ? manager->GetFirstTile() : nullptr;
}

vlk::CViewSettings* SheetOnScreen::TileSettings() const {
    vlk::CTileChild* tile = Tile();
    vlk::CVireViewPacket* packet = tile != nullptr ? tile->GetViewPacket() : nullptr;
    return packet != nullptr ? packet->GetViewSettings() : nullptr;
}

}  // namespace bench_support
