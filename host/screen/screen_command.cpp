#include "host/screen/screen_command.h"

#include <iostream>

#include "control/panes/tiles/control_window.h"
#include "control/shell/core/headless_undo_site.h"
#include "control/shell/core/vireon_control.h"
#include "control/shell/document/document_engine.h"
#include "host/screen/screen_window.h"
#include "platform/registry/registry.h"
#include "platform/win/windows.h"

namespace khost::screen {

namespace {

// The control and its engine; the window goes before the engine, the engine before the site.
class ScreenControl {
public:
    ScreenControl() { opened_ = vlk::CreateEngine(control_, site_) == 1; }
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
    ScreenControl screen;
    if (!screen.IsOpen()) return Fail("cannot build the document engine");
    const plat::win::WindowHandle window = OpenControlWindow(screen.Control(), options.size);
    if (window == 0) return Fail("cannot make the control window");
    if (!PumpUntilIdle()) return Fail("the window queue did not come to rest");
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
