#pragma once
// Keyboard focus, mouse capture, the caret and the key state.

#include <cstdint>

#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace plat::win {

// The focus window: the previous one, or 0. WM_KILLFOCUS goes to the old window and
// WM_SETFOCUS to the new one. An unknown window takes nothing (0 and no change).
WindowHandle SetFocus(WindowHandle window);
WindowHandle GetFocus();

// The capture window; the previous one loses it with WM_CAPTURECHANGED.
WindowHandle SetCapture(WindowHandle window);
[[nodiscard]] bool ReleaseCapture();
WindowHandle GetCapture();

// The one caret of the thread: its owner, size, position and hide count (shown at 0).
struct CaretState {
    WindowHandle owner = 0;
    gfx::Size size;
    gfx::Point position;
    int32_t hideCount = 0;
};

// A new caret for window, hidden; replaces any caret. False for an unknown window.
[[nodiscard]] bool CreateCaret(WindowHandle window, gfx::Size size);
[[nodiscard]] bool DestroyCaret();
[[nodiscard]] bool SetCaretPos(gfx::Point position);
// Show and hide count against each other; both fail when window does not own the caret.
[[nodiscard]] bool ShowCaret(WindowHandle window);
[[nodiscard]] bool HideCaret(WindowHandle window);
CaretState GetCaret();
uint32_t GetCaretBlinkTime();
void SetCaretBlinkTime(uint32_t milliseconds);

constexpr int32_t VK_SHIFT = 0x10;
constexpr int32_t VK_CONTROL = 0x11;
constexpr int32_t VK_MENU = 0x12;  // Alt

// Key state as tests and the host set it: bit 15 down, bit 0 toggled.
int16_t GetKeyState(int32_t virtualKey);
void SetKeyState(int32_t virtualKey, int16_t state);
// The modifier keys as a shift state (bit 0 Shift, bit 1 Ctrl, bit 2 Alt): which are down now,
// and putting each down or up as the state's bits say.
int32_t GetModifierKeys();
void SetModifierKeys(int32_t shiftState);

}  // namespace plat::win
