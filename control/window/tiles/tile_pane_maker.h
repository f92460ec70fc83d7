#pragma once
// Makes the panes of a tile: the sheets through their own creation (the draft sheets on their
// common base for now), the rulers and the link box as their classes, every other pane as a
// plain pane for now.

#include <cstdint>

#include "control/view/panes/pane_maker.h"

namespace vlk {

class CTilePaneMaker final : public IPaneMaker {
public:
    // Constructs the pane of the class, sets its partner id and creates its window over `rect`
    // in `tile` with control id `id`. The window creation's result; 0 when the pane could not
    // be made (nothing is kept) or there is no tile.
    [[nodiscard]] int32_t MakePane(const PaneMaking& making, int32_t id, const plat::gfx::Rect& rect, CTileChild* tile,
                                   const CTilePacket& packet) override;
};

}  // namespace vlk
