/*
 * Keeps one window handle in an atomic slot and checks on each read that the window still exists,
 * so a destroyed one reads as 0.
 */
#include "platform/win/main_window.h"

#include <atomic>

namespace plat::win {
namespace {

std::atomic<WindowHandle>& MainWindowSlot() {
    static std::atomic<WindowHandle> window{0};
    return window;
}

}  // namespace

void SetMainWindow(WindowHandle window) { MainWindowSlot().store(window); }

WindowHandle GetMainWindow() {
    const WindowHandle window = MainWindowSlot().load();
    return window != 0 && IsWindow(window) ? window : 0;
}

}  // namespace plat::win
