#pragma once
// The bottom ruler of a tile (401): the two ruler buttons, the tile's elements (zoom name and
// message slots), the horizontal scroll bar of the sheet it follows and the split box. The
// buttons, elements and split box come later; the scroll bar takes the ruler's right two thirds.

#include <cstdint>
#include <optional>

#include "control/window/sheets/scroll_bar_ruler.h"

namespace vlk {

class CTileBottomRuler : public CScrollBarRuler {
public:
    explicit CTileBottomRuler(CVireViewPacket* packet) : CScrollBarRuler(packet, false) {}

    // The elements changed: lay out again and repaint.
    void Refresh();

    // ---- clicks (tile_bottom_ruler_clicks.cpp) ----
    // The host's code of what lies under a client point: the left cells (elements 20 to 25) 31,
    // the zoom name (26) 32, elements 28, 29, 30, 32, 33, 34: 35, 36, 37, 34, 38, 33; the child
    // windows scroll bar (100) 14, split box (101) 21, buttons (102, 103) 24 and 25; else 0.
    int32_t HitTestElement(plat::gfx::Point point) const;
    // The id of the tile's element under a client point, the elements laid out from the
    // element area's left edge; none off the client area, left of the elements or past them.
    std::optional<int32_t> HitTestMessageSlot(plat::gfx::Point point) const;
    // The string id of the name of the tile's zoom code; 0 for a code without a name.
    int32_t GetZoomNameId() const;
    // The rectangle of the tile's element `id` in client coordinates; empty when the tile has no
    // such element.
    plat::gfx::Rect ElementRect(int32_t id) const;
    // Where the elements start: the client's left edge plus the buttons' widths, less 1.
    int32_t ElementAreaLeft() const;
    // The ruler's tile becomes the active tile (with xvlBeforeDeactivatePane and xvlActivatePane
    // around the change) when it is not; the caret is placed again in any case.
    void ActivateTileFromRuler();
    // A press: the tile is activated, a menu cell asks for its shortcut menu (left cells 22, zoom
    // name 23, element 29 37) at the cell's top-left corner on the screen, and a message slot
    // (28 to 34) fires xvlMessageSlotClicked with its number from 1.
    void OnLButtonDown(plat::gfx::Point point);
    // A press on one of the ruler's menu buttons (control id 102 or 103): the tile is activated
    // and the button's menu (24 or 25) asked for at its top-left corner on the screen; another
    // window asks for nothing.
    void OnButtonPressed(plat::win::WindowHandle button);

protected:
    plat::gfx::Rect ScrollBarRect(const plat::gfx::Rect& client) const override;
    intptr_t WindowProc(const plat::win::Message& message) override;
};

}  // namespace vlk
