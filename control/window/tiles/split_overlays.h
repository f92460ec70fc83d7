#pragma once
// The two windows a split tracker lays over the control while a split line is shown: the
// wrapper, a transparent window whose pixels the line is drawn on, and the absorber, which
// takes the mouse over the whole control and hands it to the control's split operation (split
// mode driven by the keyboard or a program). Both are window objects owned by their windows.

#include <cstdint>

#include "platform/win/window_object.h"

namespace vlk {

class CVireonControl;

class CSplitWrapper final : public plat::win::WindowObject {
public:
    // The control id of both overlays.
    static constexpr int32_t kOverlayId = 0xFFFF;

    CSplitWrapper() = default;
    // A child of `window` over its client area, on top: the window object; null when it cannot
    // be made (the object is deleted).
    static CSplitWrapper* Create(plat::win::WindowHandle window);

protected:
    // Erases nothing and paints nothing of its own: the line lies on the pixels below, which
    // the tracker inverts itself (a repaint here would invert them a second time).
    intptr_t WindowProc(const plat::win::Message& message) override;
    void OnFinalRelease() override { delete this; }
};

class CSplitAbsorber final : public plat::win::WindowObject {
public:
    explicit CSplitAbsorber(CVireonControl& control) : control_(control) {}
    // A child of the control's window over its client area, brought to the top; null when it
    // cannot be made.
    static CSplitAbsorber* Create(CVireonControl& control);

protected:
    // The left button's press, release and moves and the right button's press go to the
    // control's split operation when there is one (a press that starts pressing takes the
    // capture, a release lets it go); the other clicks are swallowed.
    intptr_t WindowProc(const plat::win::Message& message) override;
    void OnFinalRelease() override { delete this; }

private:
    CVireonControl& control_;
};

}  // namespace vlk
