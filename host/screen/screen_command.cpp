#include "host/screen/screen_command.h"

#include <iostream>

#include "control/layout/pages/layout_manager.h"
#include "control/panes/tiles/control_window.h"
#include "control/shell/core/headless_undo_site.h"
#include "control/shell/core/vireon_control.h"
#include "control/shell/document/document_engine.h"
#include "host/screen/screen_window.h"
#include "platform/base/clock.h"
#include "platform/registry/registry.h"
#include "platform/win/windows.h"

namespace khost::screen {

namespace {

// The control and its engine; the window goes before the engine, the engine before the site.
class ScreenControl {
public:
    // The empty document is laid out: it shows its one paper.
    ScreenControl() {
        opened_ = vlk::CreateEngine(control_, site_) == 1;
        vlk::CALayoutManager* layout = opened_ ? vlk::GetLayoutManager(control_) : nullptr;
        opened_ = layout != nullptr && layout->LayoutAll() == 1;
    }
    ~ScreenControl() {
        vlk::DestroyControlWindow(control_);
        control_.DestroyEngine();
    }
    ScreenControl(const ScreenControl&) = delete;
    ScreenControl& operator=(const ScreenControl&) = delete;

    bool IsOpen() const { return opened_; }
    vlk::CVireonControl& Control() { return control_; }

private:
    vlk::CVireonControl control_;
    vlk::HeadlessUndoSite site_{control_};
    bool opened_ = false;
};

int Fail(const std::string& what) {
    std::cerr << "kelto: " << what << '\n';
    return 1;
}

int ShowControl(const ScreenOptions& options) {
    // Timers run on a clock of their own, moved on until the window has settled: the picture
    // does not depend on how fast the machine is.
    plat::VirtualClock clock;
    const plat::ScopedClock clockScope(clock);
    ScreenControl screen;
    if (!screen.IsOpen()) return Fail("cannot build the document engine");
    const plat::win::WindowHandle window = OpenControlWindow(screen.Control(), options.size, clock);
    if (window == 0) return Fail("cannot make the control window, or it did not come to rest");
    if (!options.pngPath.empty() && !WriteWindowPng(window, options.pngPath))
        return Fail("cannot write " + options.pngPath);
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
