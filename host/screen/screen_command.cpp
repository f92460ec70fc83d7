#include "host/screen/screen_command.h"

#include "control/document/document_engine.h"
#include "control/layout/pages/layout_manager.h"
#include "host/screen/headless_control.h"
#include "host/screen/screen_window.h"
#include "platform/base/clock.h"
#include "platform/registry/registry.h"
#include "platform/win/windows.h"

namespace khost::screen {

namespace {

int ShowControl(const ScreenOptions& options) {
    // Timers run on a clock of their own, moved on until the window has settled: the picture
    // does not depend on how fast the machine is.
    plat::VirtualClock clock;
    const plat::ScopedClock clockScope(clock);
    HeadlessControl screen;
    // The empty document is laid out: it shows its one paper.
    vlk::CALayoutManager* layout = screen.IsOpen() ? vlk::GetLayoutManager(screen.Control()) : nullptr;
    if (layout == nullptr || layout->LayoutAll() != 1) return FailCommand("cannot build the document engine");
    const plat::win::WindowHandle window = OpenControlWindow(screen.Control(), options.size, clock);
    if (window == 0) return FailCommand("cannot make the control window, or it did not come to rest");
    if (!options.pngPath.empty() && !WriteWindowPng(window, options.pngPath))
        return FailCommand("cannot write " + options.pngPath);
    return 0;
}

}  // namespace

int RunScreen(const ScreenOptions& options) {
    plat::Registry registry;
    plat::Registry* const previous = plat::InstallRegistry(&registry);
    const int status = ShowControl(options);
    (void)plat::InstallRegistry(previous);
    return status;
}

}  // namespace khost::screen
