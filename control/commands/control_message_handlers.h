#pragma once
// The control window's message handlers above the control's own layer: commands of the key
// tables run through CControlCommands; keys after the message filter fire KeyDown and KeyUp;
// mouse moves go on to the tile child under the pointer; the background-pagination timer lays
// papers out while the user is idle; focus changes, cancel mode, paint and the context menu.

#include <cstdint>

#include "control/commands/control_commands.h"
#include "control/core/shell/control_message_handlers.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CVireonControl;

class CControlMessageHandlers final : public IControlMessageHandlers {
public:
    // The window timer of background pagination.
    static constexpr uintptr_t kIdleTimer = 15;
    // What the set-focus handler and a pagination step that yields to other input arm the
    // pagination timer with (milliseconds).
    static constexpr uint32_t kIdleDelay = 2000;
    // The command that asks for the shortcut menu at the caret.
    static constexpr uint32_t kShortcutMenuCommand = 33102;
    // The command that ends the point mode.
    static constexpr uint32_t kEndPointModeCommand = 33040;

    // A sheet window and a point in its client coordinates.
    struct SheetPoint {
        plat::win::WindowHandle sheet = 0;
        plat::gfx::Point point;
    };

    explicit CControlMessageHandlers(CVireonControl& control) : control_(control), commands_(control) {}

    // CControlCommands::Run.
    bool OnCommand(uint32_t command) override;
    // The messages below; false hands one on to the control base (after what was done here,
    // for the messages the base handles too).
    bool OnMessage(const plat::win::Message& message, intptr_t& result) override;

    // Timer 15: background pagination. Stops the timer (the switch stays on) when the control is
    // neither the only live control nor holding the focus (its window or a window inside it); waits for the next tick while the
    // user is busy (a mouse capture in the process, an input-method composition, an arrow or
    // page key held); else stops the timer and lays out one paper after another until all are
    // laid out (the switch is then cleared) or a message waits: the timer is armed again, at
    // 0 ms for the pointer's and the timers' messages, else at kIdleDelay.
    void OnIdleTimer();
    // Cancel mode: ends the edit root's range marking and its mouse states (the sheets' through
    // the controller, the drags of the three buttons released, the mouse capture they held).
    void OnCancelMode();

private:
    // The key messages after the message filter: false, so that the class library dispatches
    // the key.
    void OnKeyDown(const plat::win::Message& message);
    void OnKeyUp(const plat::win::Message& message);
    // A typed character (WM_CHAR): only in function modes 1, 9 and 14; of the control
    // characters (below 32, and 0xFFFF) only the tab acts, through the edit root's tab key; the
    // rest go in at the caret through the edit root's typing.
    void OnCharacter(const plat::win::Message& message);
    // Mouse moves over the control go to the tile child under the pointer in its own client
    // coordinates, with the Ctrl and Shift states as key flags.
    void ForwardMouseMove(const plat::win::Message& message);
    // The wheel goes on to the active sheet with the point in its client coordinates.
    void ForwardMouseWheel(const plat::win::Message& message);
    // A new size of the window: the host hears of it, the tiles are laid out in the new client
    // area (the first column and row kept at their least size, reaching left and up).
    void OnSize(const plat::win::Message& message);
    // The context menu: the shortcut menu command in function mode 10 only from the keyboard
    // (position -1, -1); in the other modes but 11 only for the control's own window.
    void OnContextMenu(const plat::win::Message& message);
    // The right button's press (window_right_button.cpp), relayed by the sheets with the point in
    // the control's client coordinates: nothing outside every sheet, or while a drag of the left
    // button runs (the drag takes it); otherwise the edit mouse captures the mouse for the sheet,
    // a running composition is finished and the edit object's press runs at the point in the
    // sheet (the caret placed, the shortcut menu asked for), followed at once by the release at
    // that same point. In every case a running point mode then ends (kEndPointModeCommand).
    void OnRightButtonDown(const plat::win::Message& message);
    void PressRightButton(const plat::win::Message& message);
    // The release: the right button's capture ends; the point goes to the active sheet's client
    // coordinates, and when a page lies under it the edit object's release runs there (its
    // result); else 0.
    intptr_t OnRightButtonUp(const plat::win::Message& message);
    intptr_t ReleaseRightButton(const SheetPoint& at, uint32_t keys);
    // The background: the client rectangle filled with the system's window colour; 1.
    static intptr_t EraseBackground(const plat::win::Message& message);
    void OnSetFocus();
    void OnKillFocus();
    // Whether the key is down now.
    static bool IsKeyDown(int32_t virtualKey);
    // Whether the user is in the middle of something that pagination must not delay.
    bool IsBusy() const;
    // Lays papers out while no message waits; true when all are laid out (or none can be).
    bool PaginateWhileIdle();

    CVireonControl& control_;
    CControlCommands commands_;
};

}  // namespace vlk
