#pragma once
// The control's own window: the parent of its tiles. Making it builds what the panes need of
// the control (the window-side objects, the default view packet from the registry defaults,
// the first tile, the engine's view site); WM_SIZE keeps the tiles' arrangement whole, and the
// custom caret blinks on its timer. WM_COMMAND runs the control's command, and the messages the
// window leaves alone go to the control's message handlers first.

#include <cstdint>
#include <string_view>

#include "platform/gfx/geometry.h"
#include "platform/win/window_object.h"

namespace vlk {

class CControlPanes;
class CPaneManager;
class CVireonControl;

class CControlWindow final : public plat::win::WindowObject {
public:
    static constexpr std::u16string_view kWindowClass = u"VlControl";

    explicit CControlWindow(CVireonControl& control) : control_(control) {}
    // Destroys the window (and with it the tiles) when it still exists.
    ~CControlWindow() override;

    CVireonControl& GetControl() const { return control_; }

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;

private:
    // WM_CREATE: the first tile over the client area (at least 240 x 140), then the registry
    // defaults of the screen type, the comment line and the page divide line; -1 refuses the
    // window when the tile cannot be made.
    intptr_t OnCreate(plat::win::WindowHandle window);
    // The input method's messages: the composition goes to the input-method helper;
    // WM_IME_SETCONTEXT is answered by default with bit 31 of lParam cleared.
    intptr_t OnImeMessage(const plat::win::Message& message);

    CVireonControl& control_;
};

// The control's window-side objects (made when it has none) with the default view packet (the
// registry defaults over the control's layout manager, edit root object and active-tile record)
// when the pane manager has none. Null when the control has no edit root object (none can be laid
// out) or memory runs out.
CControlPanes* PrepareControlPanes(CVireonControl& control);
// Applies the pane manager's default view settings: the screen type, the draft comment line and
// the draft page-divide line. Nothing without default settings.
void ApplyDefaultViewSettings(CPaneManager& manager);

// Makes the control's window over `rect` in `parent` (0: a top-level window) with its first
// tile: the window-side objects when the control has none, the default view packet (the
// registry defaults, the control's layout manager, edit root object and active-tile record)
// when the pane manager has none, and the engine's view site on the edit root object. The
// window object is held by the control's window-side objects; a window made before is
// destroyed first. Null when the control has no engine, memory runs out or the window or its
// first tile cannot be made.
CControlWindow* CreateControlWindow(CVireonControl& control, const plat::gfx::Rect& rect,
                                    plat::win::WindowHandle parent);
// Destroys the control's window and its tiles; the view site is taken off the edit root object.
void DestroyControlWindow(CVireonControl& control);
// The control window's first step on a left button message or a move, which a pane forwards to
// it before acting on it: the pane is let go on with the message (the edit root mouse's
// forwarded flag cleared). Nothing for other messages; a second call changes nothing.
void LetForwardedMouseThrough(const CVireonControl& control, uint32_t message);

}  // namespace vlk
