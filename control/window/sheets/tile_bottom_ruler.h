#pragma once
// The bottom ruler of a tile (401): the two ruler buttons, the tile's elements (zoom name and
// message slots), the horizontal scroll bar and the split box. The buttons, elements and scroll
// bar come later.

#include <cstdint>

#include "control/window/sheets/tile_pane.h"

namespace vlk {

class CTileBottomRuler : public CTilePane {
public:
    using CTilePane::CTilePane;

    // Reads the followed sheet's horizontal scroll range and position into the scroll bar;
    // redraw repaints the bar.
    void SyncScrollBar(int32_t redraw);
    // The elements changed: lay out again and repaint.
    void Refresh();
};

}  // namespace vlk
