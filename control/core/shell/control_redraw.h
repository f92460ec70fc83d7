#pragma once
// The window side's drawing switch as the control reaches it: the AutoRedraw state of the
// active pane and the switch that turns drawing on and off for the whole control (the window's
// redraw, the sheet caret and the redraw-off bit of every tile's view settings). The window
// side installs it on the control (CVireonControl::SetRedrawSite).

#include <cstdint>

namespace vlk {

class IControlRedraw {
public:
    // Drawing state of the active pane: 1 on, 0 off, -1 without a pane.
    virtual int32_t GetDrawingState() const = 0;
    // Turns drawing on or off; nothing without a pane manager.
    virtual void SetRedraw(bool on) = 0;

protected:
    ~IControlRedraw() = default;
};

}  // namespace vlk
