#pragma once
// Window messages: the message record and the codes the callers use.

#include <cstdint>
#include <functional>

#include "platform/gfx/geometry.h"
#include "platform/util/word_packing.h"

namespace plat::win {

using WindowHandle = uint32_t;

struct Message {
    WindowHandle window = 0;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// A mouse message's point in its lParam: x in the low, y in the high 16 bits, each signed.
inline intptr_t PackPointParam(gfx::Point point) { return JoinHalves(point.x, point.y); }
inline gfx::Point UnpackPointParam(intptr_t lParam) {
    return {static_cast<int16_t>(LowHalf(lParam)), static_cast<int16_t>(HighHalf(lParam))};
}

// Key flags of a mouse message's wParam.
constexpr uintptr_t MK_LBUTTON = 0x0001;
constexpr uintptr_t MK_SHIFT = 0x0004;
constexpr uintptr_t MK_CONTROL = 0x0008;
constexpr uintptr_t MK_MBUTTON = 0x0010;

// Answers a message sent or dispatched to a window.
using WindowProc = std::function<intptr_t(const Message&)>;

constexpr uint32_t WM_CREATE = 0x0001;          // answer -1 to refuse the window
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;            // lParam: new x (low 16 bits), y (high 16 bits)
constexpr uint32_t WM_SIZE = 0x0005;            // lParam: new width (low 16 bits), height (high)
constexpr uint32_t WM_SETFOCUS = 0x0007;        // wParam: the window that lost the focus
constexpr uint32_t WM_KILLFOCUS = 0x0008;       // wParam: the window that gets the focus
constexpr uint32_t WM_SETREDRAW = 0x000B;
constexpr uint32_t WM_PAINT = 0x000F;           // arrives only when no posted message waits
constexpr uint32_t WM_QUIT = 0x0012;            // wParam: exit code
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_SHOWWINDOW = 0x0018;      // wParam: 1 shown, 0 hidden
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_NCDESTROY = 0x0082;
constexpr uint32_t WM_KEYDOWN = 0x0100;         // wParam: the virtual key
constexpr uint32_t WM_KEYUP = 0x0101;           // wParam: the virtual key
constexpr uint32_t WM_CHAR = 0x0102;            // wParam: the character
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;      // a key pressed with Alt; wParam: the virtual key
constexpr uint32_t WM_SYSKEYUP = 0x0105;        // wParam: the virtual key
constexpr uint32_t WM_SYSCHAR = 0x0106;         // a character typed with Alt; wParam: the character
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_TIMER = 0x0113;           // wParam: the timer id
constexpr uint32_t WM_HSCROLL = 0x0114;
constexpr uint32_t WM_VSCROLL = 0x0115;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_CAPTURECHANGED = 0x0215;  // lParam: the window that takes the capture
constexpr uint32_t WM_DROPFILES = 0x0233;
constexpr uint32_t WM_CANCELMODE = 0x001F;
constexpr uint32_t WM_WINDOWPOSCHANGING = 0x0046;
constexpr uint32_t WM_COPY = 0x0301;  // copy the selection to the clipboard
constexpr uint32_t WM_CONTEXTMENU = 0x007B;  // wParam: the window clicked; lParam: screen point, -1 (both) from the keyboard
constexpr uint32_t WM_USER = 0x0400;
// Registered messages are numbered from the first to the last.
constexpr uint32_t kFirstRegisteredMessage = 0xC000;
constexpr uint32_t kLastRegisteredMessage = 0xFFFF;

}  // namespace plat::win
