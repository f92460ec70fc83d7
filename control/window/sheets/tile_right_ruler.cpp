/*
 * Runs a narrow column that holds a scroll bar and a split box, and paints the outlined box behind
 * them. Both children are placed from one layout computed from the client area, the mark flags and
 * the system's scroll bar width. WM_PAINT is answered here; other messages go on to
 * CScrollBarRuler.
 */
#include "control/window/sheets/tile_right_ruler.h"

#include <memory>
#include <optional>

#include "control/window/sheets/ruler_frames.h"
#include "control/window/sheets/ruler_layout.h"
#include "platform/gfx/device.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace win = plat::win;

namespace {

// The right ruler's background behind its children.
constexpr plat::gfx::Colour kRightRulerFill = 0xC0C0C0;

}  // namespace

void CTileRightRuler::LayOut() {
    const std::optional<plat::gfx::Rect> client = win::GetClientRect(GetHandle());
    if (!client) return;
    const RightRulerLayout layout = LayOutRightRuler(*client, MarkFlags(), win::GetSystemMetrics(win::SM_CXVSCROLL));
    PlaceScrollBar(layout.scrollBar);
    PlaceSplitBox(layout.splitBox, false);
}

int32_t CTileRightRuler::OnSettingsChanged(const CTilePacket& /*old*/) {
    // Without a window there is nothing to place, which still counts as success.
    if (GetHandle() == 0) return 1;
    LayOut();
    // Follows LayOut, so the bar is synchronised at its new place and size.
    SyncScrollBar(1);
    return 1;
}

void CTileRightRuler::Paint() {
    static_cast<void>(win::BeginPaint(GetHandle()));
    const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(GetHandle());
    const std::optional<plat::gfx::Rect> client = win::GetClientRect(GetHandle());
    if (dc == nullptr || !client) return;
    DrawOutlinedBox(dc->GetDevice(), *client, kRightRulerFill, plat::gfx::kBlack);
}

intptr_t CTileRightRuler::WindowProc(const win::Message& message) {
    if (message.message == win::WM_PAINT) {
        Paint();
        return 0;
    }
    return CScrollBarRuler::WindowProc(message);
}

}  // namespace vlk
