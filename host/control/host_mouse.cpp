// The host's mouse: the left button and moves over the active pane of the focus control, as a
// message loop hands them on.

#include <optional>

#include "control/core/shell/vireon_control.h"
#include "host/control/control_container.h"
#include "host/control/host_object.h"
#include "host/control/modifier_hold.h"
#include "host/screen/screen_window.h"
#include "platform/win/cursors.h"
#include "platform/win/windows.h"

namespace khost {

namespace {

constexpr int32_t kPress = 1;
constexpr int32_t kDoubleClick = 2;
constexpr int32_t kMove = 4;
// Modifier bits of the script, and the key flags of a mouse message.
constexpr int32_t kShiftBit = 1;
constexpr int32_t kControlBit = 2;
constexpr uintptr_t kMessageLeftButton = 0x0001;
constexpr uintptr_t kMessageShift = 0x0004;
constexpr uintptr_t kMessageControl = 0x0008;

uint32_t MessageOfKind(int32_t kind) {
    switch (kind) {
        case kPress: return plat::win::WM_LBUTTONDOWN;
        case kDoubleClick: return plat::win::WM_LBUTTONDBLCLK;
        case kMove: return plat::win::WM_MOUSEMOVE;
        default: return plat::win::WM_LBUTTONUP;
    }
}

}  // namespace

void CHostObject::Mouse(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CControlContainer* container = InputTarget();
    const plat::win::WindowHandle pane = container != nullptr ? container->Control()->GetActiveSheet() : 0;
    if (pane == 0) {
        result.SetLong(-1);
        return;
    }
    const int32_t kind = args.GetItem(0)->ToLong();
    const plat::gfx::Point point{args.GetItem(1)->ToLong(), args.GetItem(2)->ToLong()};
    const int32_t modifiers = args.GetCount() > 3 ? args.GetItem(3)->ToLong() : 0;
    const CModifierHold hold(modifiers);
    // The button is held from the press on, and during a double click.
    const bool held = kind == kPress || kind == kDoubleClick;
    const uintptr_t keys = (held ? kMessageLeftButton : 0) | ((modifiers & kShiftBit) != 0 ? kMessageShift : 0) |
                           ((modifiers & kControlBit) != 0 ? kMessageControl : 0);
    if (const std::optional<plat::gfx::Point> screen = plat::win::ClientToScreen(pane, point)) {
        plat::win::SetCursorPos(*screen);
    }
    const int32_t consumed = HandOn(
        *container, plat::win::Message{pane, MessageOfKind(kind), keys, plat::win::PackPointParam(point)});
    static_cast<void>(screen::PumpUntilIdle());
    result.SetLong(consumed);
}

void CHostObject::GetCursor(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(plat::win::CursorId(plat::win::GetCursor())));
}

}  // namespace khost
