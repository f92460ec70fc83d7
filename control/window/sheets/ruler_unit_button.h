#pragma once
// The unit button at the right end of the horizontal ruler (control id 100): a ruler button
// that shows the ruler unit (mm, in, P, C) and, clicked, steps the tile's ruler unit on:
// millimetre, inch, point, character, millimetre again. Both gauges of the tile follow.
// Nothing happens while the control records a macro, nor when a cancel or another window
// taking the mouse ends the press.

#include <cstdint>

#include "control/window/sheets/vire_ruler_button.h"

namespace vlk {

class CRulerUnitButton : public CVireRulerButton {
public:
    // Steps the ruler unit of the tile on and tells the gauges; 1, 0 when nothing changed.
    int32_t OnClicked() override;

protected:
    // A sunken label box in a raised frame.
    void DrawFrame(plat::gfx::Device& device, const plat::gfx::Rect& client, bool pressed) override;
    // The unit's label.
    void DrawFace(plat::gfx::Device& device, const plat::gfx::Rect& client) override;
};

}  // namespace vlk
