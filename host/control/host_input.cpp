// The host's keyboard: keys and typed characters go to the focus window as a message loop
// hands them on, through the control's message filter first.

#include <memory>
#include <string>
#include <utility>

#include "control/core/shell/vireon_control.h"
#include "host/control/control_container.h"
#include "host/control/host_object.h"
#include "host/control/modifier_hold.h"
#include "host/objects/host_value.h"
#include "host/screen/screen_window.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace khost {

namespace {

constexpr int32_t kAltBit = 4;
// A key message's lParam: a repeat count of 1; a key up also has bits 30 and 31 set.
constexpr intptr_t kKeyDownParam = 1;
constexpr intptr_t kKeyUpParam = static_cast<intptr_t>(0xC0000001u);

// The virtual key that types a unit: letters and digits have keys of their own; any other unit
// comes as a character message alone (0).
uintptr_t KeyOfUnit(char16_t unit) {
    if (unit >= u'a' && unit <= u'z') return static_cast<uintptr_t>(unit - u'a' + u'A');
    if ((unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')) return unit;
    return 0;
}

}  // namespace

CControlContainer* CHostObject::InputTarget() const {
    if (controls_.empty()) return nullptr;
    const plat::win::WindowHandle focus = plat::win::GetFocus();
    for (const std::unique_ptr<CControlContainer>& container : controls_) {
        const plat::win::WindowHandle window = container->Control()->GetWindow();
        if (window != 0 && (focus == window || plat::win::IsChild(window, focus))) return container.get();
    }
    return controls_.back().get();
}

plat::win::WindowHandle CHostObject::InputWindow(CControlContainer& container) {
    const plat::win::WindowHandle focus = plat::win::GetFocus();
    const plat::win::WindowHandle window = container.Control()->GetWindow();
    if (window == 0) return 0;
    return focus == window || plat::win::IsChild(window, focus) ? focus : window;
}

int32_t CHostObject::HandOn(CControlContainer& container, const plat::win::Message& message) {
    const int32_t consumed = container.Control()->PreTranslateMessage(message);
    if (consumed == 0) static_cast<void>(plat::win::DispatchMessage(message));
    return consumed;
}

int32_t CHostObject::Deliver(CControlContainer& container, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const plat::win::WindowHandle target = InputWindow(container);
    if (target == 0) return 0;
    const int32_t consumed = HandOn(container, plat::win::Message{target, message, wParam, lParam});
    static_cast<void>(screen::PumpUntilIdle());
    return consumed;
}

void CHostObject::Key(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CControlContainer* container = InputTarget();
    if (container == nullptr) {
        result.SetLong(-1);
        return;
    }
    const auto key = static_cast<uintptr_t>(args.GetItem(0)->ToLong() & 0xFF);
    const int32_t shiftState = args.GetItem(1)->ToLong();
    const CModifierHold hold(shiftState);
    const bool alt = (shiftState & kAltBit) != 0;
    const int32_t consumed =
        Deliver(*container, alt ? plat::win::WM_SYSKEYDOWN : plat::win::WM_KEYDOWN, key, kKeyDownParam);
    static_cast<void>(Deliver(*container, alt ? plat::win::WM_SYSKEYUP : plat::win::WM_KEYUP, key, kKeyUpParam));
    result.SetLong(consumed);
}

void CHostObject::Type(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CControlContainer* container = InputTarget();
    const plat::win::WindowHandle target = container != nullptr ? InputWindow(*container) : 0;
    if (target == 0) {
        result.SetLong(container == nullptr ? -1 : 0);
        return;
    }
    const std::u16string text = ArgumentText(args, 0);
    // The whole burst waits in the queue before the first key is handled, as when the user types
    // faster than the window takes the keys.
    size_t queued = 0;
    for (const char16_t unit : text) {
        const uintptr_t key = KeyOfUnit(unit);
        const bool posted = (key == 0 || plat::win::PostMessage(target, plat::win::WM_KEYDOWN, key, kKeyDownParam)) &&
                            plat::win::PostMessage(target, plat::win::WM_CHAR, unit, kKeyDownParam) &&
                            (key == 0 || plat::win::PostMessage(target, plat::win::WM_KEYUP, key, kKeyUpParam));
        if (!posted) break;
        ++queued;
    }
    // The message loop, bounded as the host's pump is.
    plat::win::Message message;
    for (size_t done = 0; done < screen::kPumpLimit && plat::win::PeekMessage(message, true); ++done) {
        if (message.message == plat::win::WM_QUIT) break;
        const bool input = message.message == plat::win::WM_KEYDOWN || message.message == plat::win::WM_CHAR ||
                           message.message == plat::win::WM_KEYUP;
        if (input && message.window == target) {
            static_cast<void>(HandOn(*container, message));
        } else {
            static_cast<void>(plat::win::DispatchMessage(message));
        }
    }
    result.SetLong(static_cast<int32_t>(queued));
}

}  // namespace khost
