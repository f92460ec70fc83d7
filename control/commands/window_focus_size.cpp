// Focus and size changes of the control window: the host hears of them; background pagination
// resumes with the focus, the input method's composition and the point mode end without it; the
// tiles follow the size.

#include <memory>

#include "control/commands/control_message_handlers.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/point_mode_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "platform/util/word_packing.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// The function mode whose input-method state the focus brings back.
constexpr int32_t kTypingFunctionMode = 1;

}  // namespace

void CControlMessageHandlers::OnSetFocus() {
    control_.NotifyHostFocus(1);
    if (CImeHelper* ime = GetImeHelper(&control_); ime != nullptr && control_.GetFunctionMode() == kTypingFunctionMode) {
        static_cast<void>(ime->RestoreState());
    }
    static_cast<void>(control_.StartIdleTimer(kIdleDelay));
    control_.FireEventValues(event_id::kSetFocusEvent, {});
}

void CControlMessageHandlers::OnSize(const plat::win::Message& message) {
    static_cast<void>(control_.ReportWindowSize(static_cast<int32_t>(message.wParam)));
    static_cast<void>(plat::win::InvalidateRect(message.window, nullptr));
    if (CPaneManager* manager = GetPaneManager(&control_)) {
        manager->OnControlResize(plat::LowHalf(message.lParam), plat::HighHalf(message.lParam));
    }
}

void CControlMessageHandlers::OnKillFocus() {
    control_.NotifyHostFocus(0);
    if (CImeHelper* ime = GetImeHelper(&control_)) static_cast<void>(ime->FinishComposition());
    control_.SetPointModeObject(nullptr);
    control_.FireEventValues(event_id::kBeforeKillFocusEvent, {});
}

}  // namespace vlk
