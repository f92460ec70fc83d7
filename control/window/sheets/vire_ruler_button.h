#pragma once
// A push button drawn by the control, for the rulers: the unit button at the horizontal ruler's
// end (ruler_unit_button.h) and the bottom ruler's two menu buttons. A left press draws it
// pressed and takes the mouse; moving off the button raises it again, moving back presses it;
// a release over it is a click (`OnClicked`), one elsewhere, a cancel or another window taking
// the mouse is none. The face is a small picture drawn from a table, centred.

#include <cstdint>

#include "platform/gfx/geometry.h"
#include "platform/win/window_object.h"

namespace plat::gfx {
class Device;
}

namespace vlk {

// The style of the rulers' small child windows: WS_CHILD | WS_VISIBLE.
inline constexpr uint32_t kStyleButton = 0x50000000;

class CVireRulerButton : public plat::win::WindowObject {
public:
    bool IsPressed() const { return pressed_; }
    bool IsTracking() const { return tracking_; }
    // What a click does; the plain button nothing (1).
    virtual int32_t OnClicked() { return 1; }

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;
    // A child window owns itself: it is deleted once its window is gone.
    void OnFinalRelease() override { delete this; }
    // The left press; the plain button begins a press.
    virtual void OnLButtonDown();
    // The frame (raised, or pressed) and the face over it.
    virtual void DrawFrame(plat::gfx::Device& device, const plat::gfx::Rect& client, bool pressed);
    virtual void DrawFace(plat::gfx::Device& device, const plat::gfx::Rect& client) = 0;
    // Draws again at once.
    void Repaint();
    bool InsideClient(plat::gfx::Point point) const;

private:
    void Paint();
    // Ends a press: drawn raised again and the capture released.
    void EndPress();

    bool tracking_ = false;
    bool pressed_ = false;
};

// One of the bottom ruler's two menu buttons (control ids 102 and 103): its face a small
// triangle (pointing down for the first, up for the second); a left press asks the bottom
// ruler for the button's menu.
class CBottomRulerButton : public CVireRulerButton {
public:
    explicit CBottomRulerButton(bool second) : second_(second) {}

protected:
    void OnLButtonDown() override;
    void DrawFace(plat::gfx::Device& device, const plat::gfx::Rect& client) override;

private:
    bool second_;
};

}  // namespace vlk
