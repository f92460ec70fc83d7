#pragma once
// The split box of a tile's right or bottom ruler: a small raised box at the end of the
// ruler's scroll bar. Dragging a line out of it into the tile splits the tile where the line is
// let go (a release at the tile's edge or near the box cancels); a double click splits the tile
// through its centre. The right ruler's box (orientation 1) drags a horizontal line and stacks
// tiles; the bottom ruler's box (orientation 0) drags a vertical line.

#include <cstdint>
#include <memory>

#include "control/window/sheets/ruler_layout.h"
#include "control/window/tiles/tile_split_wnd.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CTileChild;
class CTilePane;

class CTileSplitBox final : public CTileSplitWnd {
public:
    // The box's control id among the ruler's children.
    static constexpr int32_t kBoxId = ruler_child::kSplitBox;
    // Orientations: the right ruler's box, the bottom ruler's box.
    static constexpr int32_t kRightRulerBox = 1;
    static constexpr int32_t kBottomRulerBox = 0;

    CTileSplitBox(int32_t orientation, CPaneManager& manager, CTilePane& ruler, CTileChild& tile);

    // Makes the box's window over `rect` in the ruler: 1; 0 when it cannot be made.
    [[nodiscard]] int32_t Create(const plat::gfx::Rect& rect);
    CTileChild& GetTile() const { return tile_; }

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;
    std::unique_ptr<CLineTracker> CreateTracker() override;
    uint32_t SplitCursorId() const override;

private:
    // Splits the tile through its centre; a refused split asks the host to show it.
    void SplitAtCentre();
    void Paint();

    CTilePane& ruler_;
    CTileChild& tile_;
};

// The ruler's split box over `rect` (the ruler's client coordinates): made when missing, moved
// when present, destroyed for an empty rectangle. Nothing for a ruler outside a tile of a
// control with a pane manager, or when the box cannot be made.
void PlaceSplitBox(CTilePane& ruler, int32_t orientation, const plat::gfx::Rect& rect);

}  // namespace vlk
