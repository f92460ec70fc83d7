#pragma once
// The link box of a tile (418): the corner where the right and bottom rulers meet, from which
// the user drags to link or unlink tiles. Its drag comes later.

#include "control/window/sheets/tile_pane.h"

namespace vlk {

class CAWindowLinkRB : public CTilePane {
public:
    using CTilePane::CTilePane;
};

}  // namespace vlk
