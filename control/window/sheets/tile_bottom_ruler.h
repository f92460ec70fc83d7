#pragma once
// The bottom ruler of a tile (401): the two ruler buttons, the tile's elements (zoom name and
// message slots), the horizontal scroll bar of the sheet it follows and the split box. The
// buttons, elements and split box come later; the scroll bar takes the ruler's right two thirds.

#include <cstdint>

#include "control/window/sheets/scroll_bar_ruler.h"

namespace vlk {

class CTileBottomRuler : public CScrollBarRuler {
public:
    explicit CTileBottomRuler(CVireViewPacket* packet) : CScrollBarRuler(packet, false) {}

    // The elements changed: lay out again and repaint.
    void Refresh();

protected:
    plat::gfx::Rect ScrollBarRect(const plat::gfx::Rect& client) const override;
};

}  // namespace vlk
