/*
 * Draws the rulers' push buttons and turns mouse messages into clicks. WindowProc drives two
 * flags: one lasts from the press until the capture ends, the other follows whether the mouse is
 * over the button and picks the frame Paint draws. A release ends the press before the click is
 * reported, so the button is already raised when OnClicked runs. The bottom ruler's buttons
 * replace the press itself and hand it to their parent ruler, so the flags stay false for them.
 */
#include "control/window/sheets/vire_ruler_button.h"

#include <memory>
#include <optional>

#include "control/window/sheets/ruler_frames.h"
#include "control/window/sheets/tile_bottom_ruler.h"
#include "platform/gfx/device.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace win = plat::win;
using plat::gfx::Rect;

namespace {

// The menu buttons' triangle: rows from its tip, each two pixels wider.
constexpr int32_t kTriangleRows = 4;

}  // namespace

bool CVireRulerButton::InsideClient(plat::gfx::Point point) const {
    const std::optional<Rect> client = win::GetClientRect(GetHandle());
    return client && point.x >= client->left && point.x < client->right && point.y >= client->top &&
           point.y < client->bottom;
}

void CVireRulerButton::Repaint() {
    static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
    static_cast<void>(win::UpdateWindow(GetHandle()));
}

// Both flags are cleared before the capture is released, because ReleaseCapture sends
// WM_CAPTURECHANGED back into WindowProc at once; that nested call then finds no press and returns
// at the first line.
void CVireRulerButton::EndPress() {
    if (!tracking_ && !pressed_) return;
    tracking_ = false;
    pressed_ = false;
    Repaint();
    if (win::GetCapture() == GetHandle()) static_cast<void>(win::ReleaseCapture());
}

void CVireRulerButton::OnLButtonDown() {
    tracking_ = true;
    pressed_ = true;
    Repaint();
    static_cast<void>(win::SetCapture(GetHandle()));
}

intptr_t CVireRulerButton::WindowProc(const win::Message& message) {
    const plat::gfx::Point point = win::UnpackPointParam(message.lParam);
    switch (message.message) {
        case win::WM_LBUTTONDOWN: OnLButtonDown(); return 0;
        case win::WM_MOUSEMOVE:
            // Repaints only when the mouse crosses the button's edge, not on each move. The
            // capture keeps the moves coming while the mouse is outside.
            if (tracking_ && pressed_ != InsideClient(point)) {
                pressed_ = !pressed_;
                Repaint();
            }
            return 0;
        case win::WM_LBUTTONUP: {
            // A release without a press begun here is no click; this also covers the bottom
            // ruler's buttons, which never start tracking.
            if (!tracking_) return 0;
            EndPress();
            if (!InsideClient(point)) return 0;
            // The click may rebuild the tile's panes; nothing of this object is used after it.
            static_cast<void>(OnClicked());
            return 0;
        }
        case win::WM_CANCELMODE: EndPress(); return 0;
        case win::WM_CAPTURECHANGED:
            // Another window took the mouse: the press ends without a click.
            if (static_cast<win::WindowHandle>(message.lParam) != GetHandle()) EndPress();
            return 0;
        case win::WM_SETCURSOR: static_cast<void>(win::SetCursor(win::LoadCursor(win::IDC_ARROW))); return 0;
        case win::WM_PAINT: Paint(); return 0;
        default: return WindowObject::WindowProc(message);
    }
}

void CVireRulerButton::DrawFrame(plat::gfx::Device& device, const Rect& client, bool pressed) {
    DrawButtonFrame(device, client, pressed, SystemRulerColours());
}

void CVireRulerButton::Paint() {
    static_cast<void>(win::BeginPaint(GetHandle()));
    const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(GetHandle());
    const std::optional<Rect> client = win::GetClientRect(GetHandle());
    if (dc == nullptr || !client) return;
    DrawFrame(dc->GetDevice(), *client, pressed_);
    DrawFace(dc->GetDevice(), *client);
}

void CBottomRulerButton::OnLButtonDown() {
    auto* ruler = dynamic_cast<CTileBottomRuler*>(win::WindowObject::FromHandle(win::GetParent(GetHandle())));
    if (ruler != nullptr) ruler->OnButtonPressed(GetHandle());
}

void CBottomRulerButton::DrawFace(plat::gfx::Device& device, const Rect& client) {
    const plat::gfx::Colour text = win::GetSysColor(win::COLOR_BTNTEXT);
    const int32_t middle = client.left + static_cast<int32_t>(client.Width() / 2);
    const int32_t top = client.top + static_cast<int32_t>((client.Height() - kTriangleRows) / 2);
    // With four rows the first button's half widths run 3, 2, 1, 0, giving rows 7, 5, 3 and 1
    // pixels wide; the second button's run the other way. The added 1 makes each row odd, so the
    // tip is a single pixel on the middle column.
    for (int32_t row = 0; row < kTriangleRows; ++row) {
        // The first button's triangle points down, the second's up.
        const int32_t half = second_ ? row : kTriangleRows - 1 - row;
        static_cast<void>(device.FillRect({middle - half, top + row, middle + half + 1, top + row + 1}, text));
    }
}

}  // namespace vlk
