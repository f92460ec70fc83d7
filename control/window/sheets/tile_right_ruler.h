#pragma once
// The right ruler of a tile (403, and 415 beside the footnotes): the column with the vertical
// scroll bar and the split box. The scroll bar comes later; the ruler keeps the sheet's last
// scroll state it read.

#include <cstdint>

#include "control/window/sheets/tile_pane.h"

namespace vlk {

class CTileRightRuler : public CTilePane {
public:
    using CTilePane::CTilePane;

    // Reads the followed sheet's vertical scroll range and position into the scroll bar;
    // redraw repaints the bar.
    void SyncScrollBar(int32_t redraw);
};

}  // namespace vlk
