// The host's mouse: the buttons and moves over the active pane of a control, as a message loop
// hands them on, one at a time or as a burst of a whole drag.

#include <optional>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "control/core/shell/vireon_control.h"
#include "host/control/control_container.h"
#include "host/control/host_object.h"
#include "host/control/modifier_hold.h"
#include "host/screen/screen_window.h"
#include "platform/util/word_packing.h"
#include "platform/win/cursors.h"
#include "platform/win/drop_files.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace khost {

namespace {

// The script's numbers for mouse events. A left release has no constant: MessageOfKind and
// ButtonsHeld treat 0 and other numbers without a case as one.
constexpr int32_t kPress = 1;
constexpr int32_t kDoubleClick = 2;
constexpr int32_t kMove = 4;
constexpr int32_t kRightRelease = 10;
constexpr int32_t kRightPress = 11;
constexpr int32_t kRightDoubleClick = 12;
// The middle button's release and press, and a move with it held.
constexpr int32_t kMiddleRelease = 30;
constexpr int32_t kMiddlePress = 31;
constexpr int32_t kMiddleMove = 34;
// One notch of the wheel away from the user, and toward the user.
constexpr int32_t kWheelAway = 20;
constexpr int32_t kWheelToward = 21;
constexpr int32_t kWheelNotch = 120;
// Modifier bits of the script, and the key flags of a mouse message.
constexpr int32_t kShiftBit = 1;
constexpr int32_t kControlBit = 2;
constexpr uintptr_t kMessageLeftButton = 0x0001;
constexpr uintptr_t kMessageRightButton = 0x0002;
constexpr uintptr_t kMessageMiddleButton = 0x0010;
constexpr uintptr_t kMessageShift = 0x0004;
constexpr uintptr_t kMessageControl = 0x0008;
// How far the drag's first move goes past the press: out of any click rectangle.
constexpr int32_t kDragStartStep = 40;

// A move with the middle button held is the same message as a plain one; only the flags from
// ButtonsHeld tell them apart. The wheel kinds have no case, as Mouse sends them to
// WheelMessageAt.
uint32_t MessageOfKind(int32_t kind) {
    switch (kind) {
        case kPress: return plat::win::WM_LBUTTONDOWN;
        case kDoubleClick: return plat::win::WM_LBUTTONDBLCLK;
        case kMove: return plat::win::WM_MOUSEMOVE;
        case kRightPress: return plat::win::WM_RBUTTONDOWN;
        case kRightDoubleClick: return plat::win::WM_RBUTTONDBLCLK;
        case kRightRelease: return plat::win::WM_RBUTTONUP;
        case kMiddlePress: return plat::win::WM_MBUTTONDOWN;
        case kMiddleRelease: return plat::win::WM_MBUTTONUP;
        case kMiddleMove: return plat::win::WM_MOUSEMOVE;
        default: return plat::win::WM_LBUTTONUP;
    }
}

// The buttons held after a message of the kind: from the press on, and during a double click.
uintptr_t ButtonsHeld(int32_t kind) {
    // A release reports the state after it, so the button let go is not in the flags; kMove counts
    // as a move with no button held.
    switch (kind) {
        case kPress:
        case kDoubleClick: return kMessageLeftButton;
        case kRightPress:
        case kRightDoubleClick: return kMessageRightButton;
        case kMiddlePress:
        case kMiddleMove: return kMessageMiddleButton;
        default: return 0;
    }
}

// Script bits 1 and 2 become 0x0004 and 0x0008, so 3 gives 0x000C. Other bits are dropped, as
// mouse messages carry no flag for Alt.
uintptr_t ModifierFlags(int32_t modifiers) {
    return ((modifiers & kShiftBit) != 0 ? kMessageShift : 0) | ((modifiers & kControlBit) != 0 ? kMessageControl : 0);
}

bool IsMouseMessage(uint32_t message) {
    return message >= plat::win::WM_MOUSEMOVE && message <= plat::win::WM_RBUTTONDBLCLK;
}

}  // namespace

// Scripts count controls from 1. Numbers below 1 and above the count give null, so the subtraction
// never goes below 0.
CControlContainer* CHostObject::ControlNumbered(int32_t number) const {
    if (number < 1 || static_cast<size_t>(number) > controls_.size()) return nullptr;
    return controls_[static_cast<size_t>(number - 1)].get();
}

CControlContainer* CHostObject::ContainerOfWindow(plat::win::WindowHandle window) const {
    for (const auto& container : controls_) {
        const plat::win::WindowHandle own = container->Control()->GetWindow();
        // IsChild holds for descendants at any depth, so a window nested several levels down still
        // finds its control. The test for 0 keeps a control without a window from matching a zero
        // handle.
        if (own != 0 && (own == window || plat::win::IsChild(own, window))) return container.get();
    }
    return nullptr;
}

// Turns a point of the active pane into a message for the window that would get it. With the pane
// at screen (100, 50), point (10, 20) is screen (110, 70); if a window at (300, 50) holds the
// capture, lParam carries (-190, 20). Gives nothing when there is no pane or a conversion fails.
std::optional<plat::win::Message> CHostObject::MouseMessageAt(CControlContainer& container, uint32_t message,
                                                              uintptr_t keys, plat::gfx::Point point) {
    const plat::win::WindowHandle pane = container.Control()->GetActiveSheet();
    const std::optional<plat::gfx::Point> screen = pane != 0 ? plat::win::ClientToScreen(pane, point) : std::nullopt;
    if (!screen) return std::nullopt;
    // The pointer moves before the message is handed on, so that a handler asking for the cursor
    // position gets the same point.
    plat::win::SetCursorPos(*screen);
    // A window that holds the capture takes the mouse wherever the pointer is.
    const plat::win::WindowHandle capture = plat::win::GetCapture();
    const plat::win::WindowHandle target = capture != 0 ? capture : pane;
    const std::optional<plat::gfx::Point> client = plat::win::ScreenToClient(target, *screen);
    if (!client) return std::nullopt;
    return plat::win::Message{target, message, keys, plat::win::PackPointParam(*client)};
}

// The wheel value holds the key flags in its low half and the signed distance in the high half:
// one notch away with Ctrl is 0x00780008. Unlike in a button message, lParam is in screen
// coordinates, and the capture is not consulted.
std::optional<plat::win::Message> CHostObject::WheelMessageAt(CControlContainer& container, int32_t delta,
                                                              uintptr_t keys, plat::gfx::Point point) {
    const plat::win::WindowHandle pane = container.Control()->GetActiveSheet();
    const plat::win::WindowHandle window = container.Control()->GetWindow();
    const std::optional<plat::gfx::Point> screen = pane != 0 ? plat::win::ClientToScreen(pane, point) : std::nullopt;
    if (!screen || window == 0) return std::nullopt;
    plat::win::SetCursorPos(*screen);
    // The wheel goes to the control's window with the pointer's screen point.
    const uintptr_t wheel = plat::JoinHalves(keys, delta);
    return plat::win::Message{window, plat::win::WM_MOUSEWHEEL, wheel, plat::win::PackPointParam(*screen)};
}

// Arguments are kind, x, y, then optionally modifiers and a control number. The result is what the
// control's message filter returned, 0 meaning that the message went on to the window, or -1 when
// no control could receive it.
void CHostObject::Mouse(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t count = args.GetCount();
    CControlContainer* container = count > 4 ? ControlNumbered(args.GetItem(4)->ToLong()) : InputTarget();
    const int32_t kind = args.GetItem(0)->ToLong();
    const plat::gfx::Point point{args.GetItem(1)->ToLong(), args.GetItem(2)->ToLong()};
    const int32_t modifiers = count > 3 ? args.GetItem(3)->ToLong() : 0;
    // Stays in scope until the method returns, so the modifiers are held while the message and
    // what the pump then runs are handled.
    const CModifierHold hold(modifiers);
    const std::optional<plat::win::Message> message =
        container == nullptr ? std::nullopt
        : kind == kWheelAway || kind == kWheelToward
            ? WheelMessageAt(*container, kind == kWheelAway ? kWheelNotch : -kWheelNotch, ModifierFlags(modifiers), point)
            : MouseMessageAt(*container, MessageOfKind(kind), ButtonsHeld(kind) | ModifierFlags(modifiers), point);
    // With a capture the target can lie in another control than the one asked for; the filter to
    // use is that of the control owning the target.
    CControlContainer* receiver = message ? ContainerOfWindow(message->window) : nullptr;
    if (receiver == nullptr) {
        result.SetLong(-1);
        return;
    }
    const int32_t consumed = HandOn(*receiver, *message);
    static_cast<void>(screen::PumpUntilIdle());
    result.SetLong(consumed);
}

// Sends to the control's own window, with the point in its client coordinates; neither the active
// pane nor a capture is looked at. Arguments come in the order Mouse takes them.
void CHostObject::ControlMouse(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t count = args.GetCount();
    CControlContainer* container = count > 4 ? ControlNumbered(args.GetItem(4)->ToLong()) : InputTarget();
    const plat::win::WindowHandle window = container != nullptr ? container->Control()->GetWindow() : 0;
    if (window == 0) {
        result.SetLong(-1);
        return;
    }
    const int32_t kind = args.GetItem(0)->ToLong();
    const plat::gfx::Point point{args.GetItem(1)->ToLong(), args.GetItem(2)->ToLong()};
    const int32_t modifiers = count > 3 ? args.GetItem(3)->ToLong() : 0;
    const CModifierHold hold(modifiers);
    if (const std::optional<plat::gfx::Point> screen = plat::win::ClientToScreen(window, point)) {
        plat::win::SetCursorPos(*screen);
    }
    const plat::win::Message message{window, MessageOfKind(kind), ButtonsHeld(kind) | ModifierFlags(modifiers),
                                     plat::win::PackPointParam(point)};
    const int32_t consumed = HandOn(*container, message);
    static_cast<void>(screen::PumpUntilIdle());
    result.SetLong(consumed);
}

// Finds the window under the point itself, where Mouse aims at the active pane and ControlMouse at
// the control's window. x and y are client coordinates of the control's window.
void CHostObject::WindowMouse(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t count = args.GetCount();
    CControlContainer* container = count > 4 ? ControlNumbered(args.GetItem(4)->ToLong()) : InputTarget();
    const plat::win::WindowHandle window = container != nullptr ? container->Control()->GetWindow() : 0;
    const plat::gfx::Point point{args.GetItem(1)->ToLong(), args.GetItem(2)->ToLong()};
    const std::optional<plat::gfx::Point> onScreen = window != 0 ? plat::win::ClientToScreen(window, point) : std::nullopt;
    if (!onScreen) {
        result.SetLong(-1);
        return;
    }
    plat::win::SetCursorPos(*onScreen);
    plat::win::WindowHandle target = plat::win::GetCapture();
    if (target == 0) {
        // Down the visible children that hold the point.
        target = window;
        // ChildWindowFromPoint wants the point in the coordinates of the window searched, so it is
        // converted anew at each level: with a child at (50, 30), the point (60, 45) is looked up
        // inside it as (10, 15). The walk ends at a window with no child there.
        plat::gfx::Point inTarget = point;
        for (plat::win::WindowHandle child = plat::win::ChildWindowFromPoint(target, inTarget); child != 0;
             child = plat::win::ChildWindowFromPoint(target, inTarget)) {
            const std::optional<plat::gfx::Point> inChild = plat::win::ScreenToClient(child, *onScreen);
            if (!inChild) break;
            target = child;
            inTarget = *inChild;
        }
    }
    const std::optional<plat::gfx::Point> client = plat::win::ScreenToClient(target, *onScreen);
    CControlContainer* receiver = client ? ContainerOfWindow(target) : nullptr;
    if (receiver == nullptr) {
        result.SetLong(-1);
        return;
    }
    const int32_t kind = args.GetItem(0)->ToLong();
    const CModifierHold hold(count > 3 ? args.GetItem(3)->ToLong() : 0);
    const plat::win::Message message{target, MessageOfKind(kind),
                                     ButtonsHeld(kind) | ModifierFlags(count > 3 ? args.GetItem(3)->ToLong() : 0),
                                     plat::win::PackPointParam(*client)};
    const int32_t consumed = HandOn(*receiver, message);
    static_cast<void>(screen::PumpUntilIdle());
    result.SetLong(consumed);
}

// Arguments are the start, the end, then optionally modifiers, the number of the control dropped
// on, the number of the source control and a point on the way. The result counts the messages
// queued: 4 for a whole drag, 5 with the way point, fewer when posting failed, and -1 when a pane
// is missing or a conversion fails.
void CHostObject::Drag(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t count = args.GetCount();
    CControlContainer* source = count > 6 ? ControlNumbered(args.GetItem(6)->ToLong()) : InputTarget();
    const plat::gfx::Point from{args.GetItem(0)->ToLong(), args.GetItem(1)->ToLong()};
    const plat::gfx::Point to{args.GetItem(2)->ToLong(), args.GetItem(3)->ToLong()};
    const int32_t modifiers = count > 4 ? args.GetItem(4)->ToLong() : 0;
    CControlContainer* over = count > 5 ? ControlNumbered(args.GetItem(5)->ToLong()) : source;
    const plat::win::WindowHandle pane = source != nullptr ? source->Control()->GetActiveSheet() : 0;
    if (pane == 0 || over == nullptr || over->Control()->GetActiveSheet() == 0) {
        result.SetLong(-1);
        return;
    }
    const CModifierHold hold(modifiers);
    const uintptr_t flags = ModifierFlags(modifiers);
    // The press captures the mouse to the source's pane: every message of the drag goes there,
    // its point in the pane's client coordinates wherever the pointer is.
    const auto inPane = [pane](CControlContainer& container, plat::gfx::Point point) -> std::optional<plat::gfx::Point> {
        const plat::win::WindowHandle sheet = container.Control()->GetActiveSheet();
        const std::optional<plat::gfx::Point> screen = plat::win::ClientToScreen(sheet, point);
        // With the source pane at screen (0, 0) and the other at (500, 0), an end of (20, 30)
        // becomes (520, 30) in the source pane's coordinates.
        return screen ? plat::win::ScreenToClient(pane, *screen) : std::nullopt;
    };
    const std::optional<plat::gfx::Point> start = inPane(*source, from);
    const std::optional<plat::gfx::Point> end = inPane(*over, to);
    if (!start || !end) {
        result.SetLong(-1);
        return;
    }
    const plat::gfx::Point away{start->x + kDragStartStep, start->y};
    std::vector<plat::win::Message> burst = {
        {pane, plat::win::WM_LBUTTONDOWN, kMessageLeftButton | flags, plat::win::PackPointParam(*start)},
        {pane, plat::win::WM_MOUSEMOVE, kMessageLeftButton | flags, plat::win::PackPointParam(away)},
    };
    if (count > 8) {
        // The way point is used as it is, in the source pane's client coordinates, while the end
        // was converted from the pane it lies over.
        const plat::gfx::Point via{args.GetItem(7)->ToLong(), args.GetItem(8)->ToLong()};
        burst.push_back({pane, plat::win::WM_MOUSEMOVE, kMessageLeftButton | flags, plat::win::PackPointParam(via)});
    }
    burst.push_back({pane, plat::win::WM_MOUSEMOVE, kMessageLeftButton | flags, plat::win::PackPointParam(*end)});
    burst.push_back({pane, plat::win::WM_LBUTTONUP, flags, plat::win::PackPointParam(*end)});
    int32_t queued = 0;
    // The whole burst is queued before any of it is handled: a loop run inside the press handler
    // can then find the moves and the release waiting.
    for (const plat::win::Message& message : burst) {
        if (!plat::win::PostMessage(message.window, message.message, message.wParam, message.lParam)) break;
        ++queued;
    }
    // The message loop, bounded as the host's pump is: what the drag itself does not take from
    // the queue goes through its control's filter.
    plat::win::Message message;
    for (size_t done = 0; done < screen::kPumpLimit && plat::win::PeekMessage(message, true); ++done) {
        if (message.message == plat::win::WM_QUIT) break;
        CControlContainer* receiver = IsMouseMessage(message.message) ? ContainerOfWindow(message.window) : nullptr;
        if (receiver != nullptr) {
            // The pointer follows each message as it is handled, not as it is posted, so position
            // and message agree.
            if (const std::optional<plat::gfx::Point> screen =
                    plat::win::ClientToScreen(message.window, plat::win::UnpackPointParam(message.lParam))) {
                plat::win::SetCursorPos(*screen);
            }
            static_cast<void>(HandOn(*receiver, message));
        } else {
            static_cast<void>(plat::win::DispatchMessage(message));
        }
    }
    result.SetLong(queued);
}

// x and y are client coordinates of the control's window, followed by one path and optionally a
// control number. The result is 1 when a window took the drop, 0 when none did, and -1 when the
// control has no window or the point cannot be converted.
void CHostObject::DropFiles(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CControlContainer* container = args.GetCount() > 3 ? ControlNumbered(args.GetItem(3)->ToLong()) : InputTarget();
    const plat::win::WindowHandle window = container != nullptr ? container->Control()->GetWindow() : 0;
    const plat::gfx::Point point{args.GetItem(0)->ToLong(), args.GetItem(1)->ToLong()};
    const std::optional<plat::gfx::Point> onScreen = window != 0 ? plat::win::ClientToScreen(window, point) : std::nullopt;
    if (!onScreen) {
        result.SetLong(-1);
        return;
    }
    kelto::CMacroString name;
    args.GetItem(2)->ToString(name);
    const plat::win::WindowHandle taker = plat::win::DropFilesAt(window, *onScreen, {std::u16string(name.View())});
    static_cast<void>(screen::PumpUntilIdle());
    result.SetLong(taker != 0 ? 1 : 0);
}

void CHostObject::GetCursor(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(plat::win::CursorId(plat::win::GetCursor())));
}

}  // namespace khost
