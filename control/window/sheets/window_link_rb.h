#pragma once
// The link box of a tile (418): the corner where the right and bottom rulers meet. It shows
// whether the tile scrolls along with others (an up-down arrow for a neighbour in the first
// link chain, a left-right arrow for one in the second, a four-way arrow for both), and a
// left press asks the host for the link menu.

#include <cstdint>

#include "control/window/sheets/tile_pane.h"

namespace vlk {

class CTileChild;

// The link box's picture for a tile: 2 with a neighbour in the first link chain, 1 with one in
// the second, both added; 0 for none or a null tile.
int32_t TileLinkState(const CTileChild* tile);

class CAWindowLinkRB : public CTilePane {
public:
    // The shortcut menu a press asks for.
    static constexpr int32_t kLinkMenu = 34;

    using CTilePane::CTilePane;

    // New settings: repainted.
    int32_t OnSettingsChanged(const CTilePacket& old) override;

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;

private:
    void Paint();
    void OnLButtonDown();
};

}  // namespace vlk
