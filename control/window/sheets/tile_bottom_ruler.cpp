#include "control/window/sheets/tile_bottom_ruler.h"

namespace vlk {

void CTileBottomRuler::Refresh() { InvalidateLogical(nullptr, nullptr, true); }

plat::gfx::Rect CTileBottomRuler::ScrollBarRect(const plat::gfx::Rect& client) const {
    return {static_cast<int32_t>(client.left + client.Width() / 3), client.top, client.right, client.bottom};
}

}  // namespace vlk
