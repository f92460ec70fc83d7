#pragma once
// The right ruler of a tile (403, and 415 beside the footnotes): the column with the vertical
// scroll bar of the sheet it follows. The split box comes later.

#include "control/window/sheets/scroll_bar_ruler.h"

namespace vlk {

class CTileRightRuler : public CScrollBarRuler {
public:
    explicit CTileRightRuler(CVireViewPacket* packet) : CScrollBarRuler(packet, true) {}
};

}  // namespace vlk
