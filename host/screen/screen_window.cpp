/*
 * Opens a control's window without a display, brings it to rest and saves its pixels.
 * `OpenControlWindow` creates the window and calls `Settle`, which alternates `PumpUntilIdle` with
 * steps of a virtual clock, so timers fall due without real waiting. `WriteWindowPng` is meant for
 * a window that has settled, as it dispatches nothing itself.
 */
#include "host/screen/screen_window.h"

#include <cairo.h>

#include <charconv>

#include "control/window/tiles/control_window.h"
#include "platform/base/clock.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/win/windows.h"

namespace khost::screen {

namespace {

// One side: decimal digits only, 1 to the largest surface side.
bool ParseSide(std::string_view text, int32_t& side) {
    // Five digits at most keep the number within 32 bits, and the digit test turns away the minus
    // sign that `from_chars` would accept.
    if (text.empty() || text.size() > 5) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    return error == std::errc{} && end == text.data() + text.size() && side >= 1 && side <= plat::gfx::kMaxSurfaceSide;
}

}  // namespace

bool ParseScreenSize(std::string_view text, plat::gfx::Size& size) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    plat::gfx::Size parsed;
    // The split is at the first "x", so "800x600x2" fails on the height "600x2". `size` is written
    // only once every check has passed.
    if (!ParseSide(text.substr(0, x), parsed.width) || !ParseSide(text.substr(x + 1), parsed.height)) return false;
    if (int64_t{parsed.width} * parsed.height > plat::gfx::kMaxSurfacePixels) return false;
    size = parsed;
    return true;
}

bool PumpUntilIdle(size_t limit) {
    plat::win::Message message;
    for (size_t done = 0; done < limit; ++done) {
        if (!plat::win::PeekMessage(message, true)) return true;
        if (message.message == plat::win::WM_QUIT) return false;
        (void)plat::win::DispatchMessage(message);
    }
    // Looks without removing: a queue that emptied exactly at the limit still counts as idle.
    return !plat::win::PeekMessage(message, false);
}

bool Settle(plat::VirtualClock& clock, uint32_t milliseconds) {
    constexpr uint32_t kStep = 50;
    // Time moves in whole steps with a pump before the first and after each: 1000 ms makes 20
    // steps and 21 pumps, while 120 ms is rounded up to 150.
    for (uint32_t passed = 0;; passed += kStep) {
        if (!PumpUntilIdle()) return false;
        if (passed >= milliseconds) return true;
        clock.Advance(kStep);
    }
}

void PaintPending(plat::win::WindowHandle window) {
    if (!plat::win::UpdateWindow(window)) return;
    for (const plat::win::WindowHandle child : plat::win::GetChildren(window)) PaintPending(child);
}

bool WriteWindowPng(plat::win::WindowHandle window, const std::string& path) {
    const plat::gfx::SurfaceView view = plat::win::GetWindowSurface(window);
    if (view.surface == nullptr) return false;
    // Cairo may hold drawing back; the flush completes it before the pixels are read.
    view.surface->Flush();
    return cairo_surface_write_to_png(view.surface->Cairo(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

plat::win::WindowHandle OpenControlWindow(vlk::CVireonControl& control, plat::gfx::Size size,
                                          plat::VirtualClock& clock) {
    const vlk::CControlWindow* window =
        vlk::CreateControlWindow(control, plat::gfx::Rect{0, 0, size.width, size.height}, 0);
    return window != nullptr && Settle(clock) ? window->GetHandle() : 0;
}

}  // namespace khost::screen
