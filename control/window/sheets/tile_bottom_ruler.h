#pragma once
// The bottom ruler of a tile (401): from the left the two menu buttons (with the view's ruler
// buttons on; the second only in the print-image view), the tile's elements (zoom name, message
// slots, the cells of the caret's place), the horizontal scroll bar of the sheet it follows and,
// with the view's split boxes on, the split box at the bar's end (ruler_layout.h). It paints the
// elements' cells; the clicks on them are the ruler's host requests.

#include <cstdint>
#include <optional>
#include <vector>

#include "control/window/sheets/scroll_bar_ruler.h"

namespace vlk {

class CBottomRulerButton;

class CTileBottomRuler : public CScrollBarRuler {
public:
    // The shortcut menus the two buttons ask for.
    static constexpr int32_t kFirstButtonMenu = 24;
    static constexpr int32_t kSecondButtonMenu = 25;

    explicit CTileBottomRuler(CVireViewPacket* packet) : CScrollBarRuler(packet, false) {}

    // The elements changed: laid out again, the bar re-read and the ruler repainted.
    void Refresh();
    void OnElementsChanged() override { Refresh(); }
    // New settings: laid out again and repainted, the bar brought in step.
    int32_t OnSettingsChanged(const CTilePacket& old) override;
    // The menu button (first or second); null when it is not shown.
    CBottomRulerButton* GetButton(bool second) const;

    // ---- the tile's elements, laid out from the left after the menu buttons ----
    // Where the elements start in client coordinates: the layout's edge one pixel before the
    // buttons' end (ruler_layout.h), as the last layout placed the buttons.
    int32_t ElementAreaLeft() const { return elementsStart_; }
    // The rectangle of the tile's element `id` in client coordinates, full height of the client;
    // empty when the tile has no such element.
    plat::gfx::Rect ElementRect(int32_t id) const;

    // ---- clicks (tile_bottom_ruler_clicks.cpp) ----
    // The host's code of what lies under a client point: the left cells (elements 20 to 25) 31,
    // the zoom name (26) 32, elements 28, 29, 30, 32, 33, 34: 35, 36, 37, 34, 38, 33; the child
    // windows scroll bar (100) 14, split box (101) 21, buttons (102, 103) 24 and 25; else 0.
    int32_t HitTestElement(plat::gfx::Point point) const;
    // The id of the tile's element under a client point; none off the client area, left of the
    // elements or past them.
    std::optional<int32_t> HitTestMessageSlot(plat::gfx::Point point) const;
    // The string id of the name of the tile's zoom code; 0 for a code without a name.
    int32_t GetZoomNameId() const;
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
    intptr_t WindowProc(const plat::win::Message& message) override;
    void LayOut() override;
    void OnMoved() override;

private:
    // The widths of the tile's elements in their order, a negative width taken as 0.
    std::vector<int32_t> ElementWidths() const;
    void PlaceButton(bool second, const plat::gfx::Rect& rect);
    void Paint();

    int32_t elementsStart_ = 0;  // where the first element starts
};

}  // namespace vlk
