/*
 * Turns mouse moves relayed by the owner into a popup that follows the pointer. RelayEvent tests
 * the point, converts it to screen coordinates and calls Show, which replaces the old popup with a
 * new one. The last position is kept so that SetText can rebuild the popup in place.
 */
#include "platform/win/tip_control.h"

#include <optional>
#include <utility>

#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace plat::win {

namespace {

// The popup's size and its distance below and right of the pointer.
constexpr int32_t kTipWidth = 80;
constexpr int32_t kTipHeight = 18;
constexpr int32_t kTipOffset = 16;

}  // namespace

TipControl::TipControl(WindowHandle owner, const gfx::Rect& tool, std::u16string text)
    : owner_(owner), tool_(tool), text_(std::move(text)) {}

TipControl::~TipControl() { Hide(); }

void TipControl::SetText(std::u16string text) {
    // An unchanged text leaves the popup alone instead of rebuilding it.
    if (text == text_) return;
    text_ = std::move(text);
    if (text_.empty()) {
        Hide();
    } else if (IsShown()) {
        Show(at_);
    }
}

bool TipControl::HitTest(gfx::Point point) const {
    // Right and bottom edges are outside: a tool from 0 to 10 includes 9 but not 10.
    return point.x >= tool_.left && point.x < tool_.right && point.y >= tool_.top && point.y < tool_.bottom;
}

void TipControl::RelayEvent(const Message& message) {
    if (message.message != WM_MOUSEMOVE) return;
    const gfx::Point point = UnpackPointParam(message.lParam);
    // An owner that no longer exists also gives no point, which hides the tip.
    const std::optional<gfx::Point> screen = HitTest(point) && !text_.empty() ? ClientToScreen(owner_, point) : std::nullopt;
    if (screen) {
        Show(*screen);
    } else {
        Hide();
    }
}

void TipControl::Show(gfx::Point screen) {
    Hide();
    at_ = screen;
    WindowDescription description;
    description.className = kTipControlClass;
    // A pointer at (100, 50) gives the rectangle (100, 66) to (180, 84).
    description.rect = gfx::Rect{screen.x, screen.y + kTipOffset, screen.x + kTipWidth, screen.y + kTipOffset + kTipHeight};
    description.proc = &DefaultWindowProc;
    description.style = kStylePopup | kStyleBorder | kStyleVisible;
    description.text = text_;
    // A tip that cannot be made stays hidden.
    window_ = CreateWindow(description);
}

void TipControl::Hide() {
    if (window_ != 0 && IsWindow(window_)) static_cast<void>(DestroyWindow(window_));
    window_ = 0;
}

}  // namespace plat::win
