#pragma once
// A control with its engine for one kelto command, and how a command reports that it failed.

#include <iostream>
#include <string>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/window/tiles/control_window.h"

namespace khost {

// The window, when one was made, goes before the engine, the engine before the site.
class HeadlessControl {
public:
    HeadlessControl() { opened_ = vlk::CreateEngine(control_, site_) == 1; }
    ~HeadlessControl() {
        vlk::DestroyControlWindow(control_);
        control_.DestroyEngine();
    }
    HeadlessControl(const HeadlessControl&) = delete;
    HeadlessControl& operator=(const HeadlessControl&) = delete;

    bool IsOpen() const { return opened_; }
    vlk::CVireonControl& Control() { return control_; }

private:
    vlk::CVireonControl control_;
    vlk::HeadlessUndoSite site_{control_};
    bool opened_ = false;
};

// Writes "kelto: what" to standard error; the command's exit status 1.
inline int FailCommand(const std::string& what) {
    std::cerr << "kelto: " << what << '\n';
    return 1;
}

}  // namespace khost
