#pragma once
// The bottom ruler of a tile (401): from the left the two menu buttons (with the view's ruler
// buttons on; the second only in the print-image view), the tile's elements (zoom name, message
// slots, the cells of the caret's place), the horizontal scroll bar of the sheet it follows and,
// with the view's split boxes on, the split box at the bar's end (ruler_layout.h). It paints the
// elements' cells; the clicks on them are the ruler's host requests.

#include <cstdint>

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
    // The rectangle of the tile's element with an id in the ruler's client area; empty for an
    // id the tile has not.
    plat::gfx::Rect ElementRect(int32_t id) const;
    // A menu button was pressed: the host is asked for its shortcut menu at the button's
    // top-left corner (screen coordinates).
    void OnButtonPressed(const CBottomRulerButton& button);
    // The menu button (first or second); null when it is not shown.
    CBottomRulerButton* GetButton(bool second) const;

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;
    void LayOut() override;
    void OnMoved() override;

private:
    void PlaceButton(bool second, const plat::gfx::Rect& rect);
    void Paint();

    int32_t elementsStart_ = 0;  // where the first element starts
};

}  // namespace vlk
