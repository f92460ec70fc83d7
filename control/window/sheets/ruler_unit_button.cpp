#include "control/window/sheets/ruler_unit_button.h"

#include <array>
#include <memory>

#include "control/core/shell/vireon_control.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/ruler_pixels.h"
#include "control/window/sheets/ruler_scale.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/tile_child.h"
#include "platform/gfx/device.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace win = plat::win;

namespace {

// The unit labels, three rows of pixels wide enough for "mm": each row a bit mask of up to 11
// pixels, bit 10 the leftmost, five rows high.
constexpr std::array<std::array<uint16_t, 5>, ruler_unit::kCount> kUnitLabels{{
    {0x6D8, 0x5B6, 0x492, 0x492, 0x492},  // mm
    {0x100, 0x006, 0x105, 0x105, 0x105},  // in
    {0x700, 0x480, 0x700, 0x400, 0x400},  // P
    {0x380, 0x400, 0x400, 0x400, 0x380},  // C
}};
constexpr int32_t kLabelWidth = 11;

CVireRulerGauge* GaugeOf(win::WindowHandle button) {
    return dynamic_cast<CVireRulerGauge*>(win::WindowObject::FromHandle(win::GetParent(button)));
}

}  // namespace

bool CRulerUnitButton::InsideClient(plat::gfx::Point point) const {
    const std::optional<plat::gfx::Rect> client = win::GetClientRect(GetHandle());
    return client && point.x >= client->left && point.x < client->right && point.y >= client->top &&
           point.y < client->bottom;
}

void CRulerUnitButton::Repaint() {
    static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
    static_cast<void>(win::UpdateWindow(GetHandle()));
}

void CRulerUnitButton::EndPress() {
    if (!tracking_ && !pressed_) return;
    tracking_ = false;
    pressed_ = false;
    Repaint();
    if (win::GetCapture() == GetHandle()) static_cast<void>(win::ReleaseCapture());
}

int32_t CRulerUnitButton::OnClicked() {
    CVireRulerGauge* gauge = GaugeOf(GetHandle());
    CTileChild* tile = gauge != nullptr ? gauge->GetTile() : nullptr;
    const CVireonControl* control = gauge != nullptr ? gauge->GetControl() : nullptr;
    if (tile == nullptr || (control != nullptr && control->IsMacroRecording())) return 0;
    std::unique_ptr<CTilePacket> copy = tile->GetPacket().Clone();
    auto* packet = dynamic_cast<CVireViewPacket*>(copy.get());
    CViewSettings* settings = packet != nullptr ? packet->GetViewSettings() : nullptr;
    if (settings == nullptr) return 0;
    const int32_t unit = settings->Current().rulerUnit;
    if (unit < 0 || unit >= ruler_unit::kCount) return 0;
    settings->SetRulerUnit((unit + 1) % ruler_unit::kCount, kTargetCurrent);
    // Applying the packet tells every pane of the tile (the gauges recompute their scales).
    tile->ApplyViewPacket(*packet);
    return 1;
}

intptr_t CRulerUnitButton::WindowProc(const win::Message& message) {
    const plat::gfx::Point point = win::UnpackPointParam(message.lParam);
    switch (message.message) {
        case win::WM_LBUTTONDOWN:
            tracking_ = true;
            pressed_ = true;
            Repaint();
            static_cast<void>(win::SetCapture(GetHandle()));
            return 0;
        case win::WM_MOUSEMOVE:
            if (tracking_ && pressed_ != InsideClient(point)) {
                pressed_ = !pressed_;
                Repaint();
            }
            return 0;
        case win::WM_LBUTTONUP: {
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

void CRulerUnitButton::Paint() {
    static_cast<void>(win::BeginPaint(GetHandle()));
    const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(GetHandle());
    const std::optional<plat::gfx::Rect> client = win::GetClientRect(GetHandle());
    if (dc == nullptr || !client) return;
    plat::gfx::Device& device = dc->GetDevice();
    const RulerColours colours = SystemRulerColours();
    const plat::gfx::Rect& r = *client;
    static_cast<void>(device.FillRect(r, colours.face));
    // The sunken box of the label, framed as a button that rises (or sinks while pressed).
    const plat::gfx::Colour upper = pressed_ ? colours.shadow : colours.highlight;
    const plat::gfx::Colour lower = pressed_ ? colours.highlight : colours.shadow;
    FillLine(device, {3, 3}, {23, 3}, colours.shadow);
    FillLine(device, {3, 3}, {3, 16}, colours.shadow);
    FillLine(device, {4, 4}, {23, 4}, upper);
    FillLine(device, {4, 4}, {4, 15}, upper);
    FillLine(device, {3, 17}, {24, 17}, lower);
    FillLine(device, {24, 2}, {24, 17}, lower);
    FillLine(device, {r.left, r.bottom - 2}, {r.right - 1, r.bottom - 2}, colours.darkShadow);
    const CVireRulerGauge* gauge = GaugeOf(GetHandle());
    const CViewSettings* settings = gauge != nullptr ? gauge->GetViewSettings() : nullptr;
    const int32_t unit = settings != nullptr ? settings->Current().rulerUnit : ruler_unit::kMillimetre;
    if (unit < 0 || unit >= ruler_unit::kCount) return;
    const auto& label = kUnitLabels[static_cast<size_t>(unit)];
    const plat::gfx::Colour text = win::GetSysColor(win::COLOR_BTNTEXT);
    for (int32_t row = 0; row < static_cast<int32_t>(label.size()); ++row) {
        for (int32_t column = 0; column < kLabelWidth; ++column) {
            if ((label[static_cast<size_t>(row)] & (0x400 >> column)) == 0) continue;
            static_cast<void>(device.FillRect({8 + column, 8 + row, 9 + column, 9 + row}, text));
        }
    }
}

}  // namespace vlk
