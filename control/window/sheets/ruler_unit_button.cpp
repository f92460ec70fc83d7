/*
 * Draws the button that shows the ruler unit and moves the tile on to the next unit when clicked.
 * The button keeps no unit of its own: a click and a repaint both start from the parent gauge and
 * read the view settings reached through it. A click changes a clone of the tile's packet and
 * hands that to the tile, which passes the new unit on to its panes.
 */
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

// Found anew from the parent window at each use; null when the parent is not a ruler gauge, which
// callers must check.
CVireRulerGauge* GaugeOf(win::WindowHandle button) {
    return dynamic_cast<CVireRulerGauge*>(win::WindowObject::FromHandle(win::GetParent(button)));
}

}  // namespace

// A missing gauge leaves the tile null and ends the click, while a missing control does not count
// as recording and lets it go on. The remainder closes the circle: unit 3 gives (3 + 1) % 4 = 0. A
// unit outside 0 to 3 is left alone.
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

void CRulerUnitButton::DrawFrame(plat::gfx::Device& device, const plat::gfx::Rect& r, bool pressed) {
    const RulerColours colours = SystemRulerColours();
    static_cast<void>(device.FillRect(r, colours.face));
    // The sunken box of the label, framed as a button that rises (or sinks while pressed).
    const plat::gfx::Colour upper = pressed ? colours.shadow : colours.highlight;
    const plat::gfx::Colour lower = pressed ? colours.highlight : colours.shadow;
    // These lines stand at fixed pixels, and only the last one follows the rectangle. The outer
    // lines at 3 keep the shadow colour in both states; pressing swaps just the upper and lower
    // colours.
    FillLine(device, {3, 3}, {23, 3}, colours.shadow);
    FillLine(device, {3, 3}, {3, 16}, colours.shadow);
    FillLine(device, {4, 4}, {23, 4}, upper);
    FillLine(device, {4, 4}, {4, 15}, upper);
    FillLine(device, {3, 17}, {24, 17}, lower);
    FillLine(device, {24, 2}, {24, 17}, lower);
    FillLine(device, {r.left, r.bottom - 2}, {r.right - 1, r.bottom - 2}, colours.darkShadow);
}

void CRulerUnitButton::DrawFace(plat::gfx::Device& device, const plat::gfx::Rect& /*client*/) {
    const CVireRulerGauge* gauge = GaugeOf(GetHandle());
    const CViewSettings* settings = gauge != nullptr ? gauge->GetViewSettings() : nullptr;
    // Without settings the label falls back to millimetres, but a stored unit out of range draws
    // no label, since it would index past the table.
    const int32_t unit = settings != nullptr ? settings->Current().rulerUnit : ruler_unit::kMillimetre;
    if (unit < 0 || unit >= ruler_unit::kCount) return;
    const auto& label = kUnitLabels[static_cast<size_t>(unit)];
    const plat::gfx::Colour text = win::GetSysColor(win::COLOR_BTNTEXT);
    for (int32_t row = 0; row < static_cast<int32_t>(label.size()); ++row) {
        for (int32_t column = 0; column < kLabelWidth; ++column) {
            // Column 0 tests bit 10 and column 10 tests bit 0. A set bit fills one pixel, as the
            // right and bottom edges are one past it: row 2, column 3 fills {11, 10, 12, 11}.
            if ((label[static_cast<size_t>(row)] & (0x400 >> column)) == 0) continue;
            static_cast<void>(device.FillRect({8 + column, 8 + row, 9 + column, 9 + row}, text));
        }
    }
}

}  // namespace vlk
