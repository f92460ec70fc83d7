#pragma once
// The unit button at the right end of the horizontal ruler (control id 100): a push button
// drawn by the control that shows the ruler unit (mm, in, P, C) and, clicked, steps the tile's
// ruler unit on: millimetre, inch, point, character, millimetre again. Both gauges of the tile
// follow. Nothing happens while the control records a macro, nor when a cancel or another
// window taking the mouse ends the press.

#include <cstdint>

#include "platform/win/window_object.h"

namespace vlk {

// The style of the rulers' small child windows: WS_CHILD | WS_VISIBLE.
inline constexpr uint32_t kStyleButton = 0x50000000;

class CRulerUnitButton : public plat::win::WindowObject {
public:
    bool IsPressed() const { return pressed_; }
    // Steps the ruler unit of the tile on and tells the gauges; 1, 0 when nothing changed.
    int32_t OnClicked();

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;
    // A child window owns itself: it is deleted once its window is gone.
    void OnFinalRelease() override { delete this; }

private:
    bool InsideClient(plat::gfx::Point point) const;
    void Repaint();
    void Paint();
    // Ends a press: drawn raised again and the capture released.
    void EndPress();

    bool tracking_ = false;
    bool pressed_ = false;
};

}  // namespace vlk
