/*
 * Draws the link box of a tile and turns a left press on it into a request to the host. WindowProc
 * routes paint and press messages to Paint and OnLButtonDown and gives the rest to CTilePane.
 * Nothing about the links is cached here: each paint asks the tile for its neighbours again
 * through TileLinkState, so a changed link shows once the box is invalidated.
 */
#include "control/window/sheets/window_link_rb.h"

#include <memory>
#include <optional>

#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/window/sheets/ruler_frames.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace win = plat::win;

namespace {

// Status flags under which the link box asks for no menu.
constexpr int32_t kMenuRefusingFlags[] = {16, 18, 129};

bool HasNeighbour(const CTileChild& tile, TileLinkChain chain) {
    return tile.GetLink(chain, false) != nullptr || tile.GetLink(chain, true) != nullptr;
}

}  // namespace

int32_t TileLinkState(const CTileChild* tile) {
    if (tile == nullptr) return link_state::kNone;
    int32_t state = link_state::kNone;
    // The two values add up without clashing: a neighbour in the first chain alone gives 2, in the
    // second alone 1, and in both 2 + 1 = 3.
    if (HasNeighbour(*tile, TileLinkChain::kFirst)) state += link_state::kUpDown;
    if (HasNeighbour(*tile, TileLinkChain::kSecond)) state += link_state::kLeftRight;
    return state;
}

int32_t CAWindowLinkRB::OnSettingsChanged(const CTilePacket& /*old*/) {
    if (GetHandle() == 0) return 1;
    // Invalidating comes first because UpdateWindow sends a paint message only when some area is
    // marked for repainting.
    static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
    static_cast<void>(win::UpdateWindow(GetHandle()));
    return 1;
}

void CAWindowLinkRB::Paint() {
    static_cast<void>(win::BeginPaint(GetHandle()));
    const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(GetHandle());
    const std::optional<plat::gfx::Rect> client = win::GetClientRect(GetHandle());
    if (dc == nullptr || !client) return;
    DrawLinkBox(dc->GetDevice(), *client, TileLinkState(GetTile()), SystemRulerColours());
}

void CAWindowLinkRB::OnLButtonDown() {
    CVireonControl* control = GetControl();
    if (control == nullptr) return;
    for (const int32_t flag : kMenuRefusingFlags) {
        if (control->TestStatusFlag(flag)) return;
    }
    // The menu position is the box's top left corner in screen coordinates, wherever inside the
    // box the press fell. If the conversion fails, no event is fired.
    const std::optional<plat::gfx::Point> corner = win::ClientToScreen(GetHandle(), {0, 0});
    if (corner) control->FireEventValues(event_id::kShortcutMenuRequired, {kLinkMenu, corner->x, corner->y});
}

intptr_t CAWindowLinkRB::WindowProc(const win::Message& message) {
    switch (message.message) {
        case win::WM_CREATE: {
            const intptr_t result = CTilePane::WindowProc(message);
            static_cast<void>(win::UpdateWindow(GetHandle()));
            return result;
        }
        case win::WM_PAINT: Paint(); return 0;
        case win::WM_LBUTTONDOWN: OnLButtonDown(); return 0;
        default: return CTilePane::WindowProc(message);
    }
}

}  // namespace vlk
