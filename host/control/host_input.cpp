// The host's keyboard: keys and typed characters go to the focus window as a message loop
// hands them on, through the control's message filter first.

#include <memory>
#include <string>
#include <utility>

#include "control/core/shell/vireon_control.h"
#include "host/control/control_container.h"
#include "host/control/host_object.h"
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

// Holds the modifier keys of a shift state down while a key is pressed.
class CModifierHold {
public:
    explicit CModifierHold(int32_t shiftState) { plat::win::SetModifierKeys(shiftState); }
    ~CModifierHold() { plat::win::SetModifierKeys(0); }
    CModifierHold(const CModifierHold&) = delete;
    CModifierHold& operator=(const CModifierHold&) = delete;
};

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

int32_t CHostObject::Deliver(CControlContainer& container, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    vlk::CVireonControl& control = *container.Control();
    const plat::win::WindowHandle focus = plat::win::GetFocus();
    const plat::win::WindowHandle window = control.GetWindow();
    if (window == 0) return 0;
    const plat::win::WindowHandle target = focus == window || plat::win::IsChild(window, focus) ? focus : window;
    const plat::win::Message input{target, message, wParam, lParam};
    const int32_t consumed = control.PreTranslateMessage(input);
    if (consumed == 0) static_cast<void>(plat::win::DispatchMessage(input));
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
    if (container == nullptr) {
        result.SetLong(-1);
        return;
    }
    const std::u16string text = ArgumentText(args, 0);
    for (const char16_t unit : text) static_cast<void>(Deliver(*container, plat::win::WM_CHAR, unit, kKeyDownParam));
    result.SetLong(static_cast<int32_t>(text.size()));
}

}  // namespace khost
