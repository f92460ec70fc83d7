#pragma once
// The control shown in a headless window: the window made over a control whose engine is
// built, the queue pumped until nothing waits, and the window's pixels written as a PNG.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace plat {
class VirtualClock;
}
namespace vlk {
class CVireonControl;
}

namespace khost::screen {

// "WxH" in decimal digits: each side from 1 to the largest surface side, the pixel count within
// what a surface may hold. False for anything else.
[[nodiscard]] bool ParseScreenSize(std::string_view text, plat::gfx::Size& size);

// Dispatches waiting messages (posted ones, paints, due timers) until none waits; at most
// limit of them. False when the limit was reached with messages still waiting (a window that
// keeps posting or invalidating itself) or when WM_QUIT came.
inline constexpr size_t kPumpLimit = 100000;
[[nodiscard]] bool PumpUntilIdle(size_t limit = kPumpLimit);

// Lets the windows settle on a virtual clock: pumps until idle, then moves the clock on by a
// step and pumps again, for `milliseconds` of the clock in all, so that timers (the sheets'
// delayed updates) get their turn. False when a pump did not come to rest.
inline constexpr uint32_t kSettleTime = 1000;
[[nodiscard]] bool Settle(plat::VirtualClock& clock, uint32_t milliseconds = kSettleTime);

// Paints now what the window and its descendants have waiting to be painted, as the queue would
// before the screen is looked at; no other message is dispatched.
void PaintPending(plat::win::WindowHandle window);

// Writes the pixels of the window's top-level window as a PNG file; false when the window has
// no pixels or the file cannot be written.
[[nodiscard]] bool WriteWindowPng(plat::win::WindowHandle window, const std::string& path);

// Makes the control's window of the given size at (0, 0) with its first tile, shows it and
// lets it settle on the clock; 0 when the window cannot be made or does not settle. The engine
// must be built.
[[nodiscard]] plat::win::WindowHandle OpenControlWindow(vlk::CVireonControl& control, plat::gfx::Size size,
                                                        plat::VirtualClock& clock);

}  // namespace khost::screen
