// Background pagination on the control window's timer 15: while the user leaves the control
// alone, the layout manager lays out one paper after another until the document is paginated.

#include "control/commands/control_message_handlers.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/layout/pages/layout_manager.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/tiles/control_panes.h"
#include "platform/win/input_state.h"
#include "platform/win/virtual_keys.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// Keys whose holding means the user is moving through the document: Left, Up, Right, Down,
// PageUp, PageDown.
constexpr int32_t kMovementKeys[] = {plat::win::VK_LEFT,  plat::win::VK_UP,    plat::win::VK_RIGHT,
                                     plat::win::VK_DOWN, plat::win::VK_PRIOR, plat::win::VK_NEXT};
constexpr uint32_t kHitTestMessage = 0x0084;
constexpr uint32_t kSystemTimerMessage = 0x0118;

// Messages after which pagination resumes at once: the pointer's and the timers'.
bool ResumesAtOnce(uint32_t message) {
    return message == plat::win::WM_SETCURSOR || message == kHitTestMessage || message == plat::win::WM_TIMER ||
           message == kSystemTimerMessage || message == plat::win::WM_MOUSEMOVE;
}

}  // namespace

bool CControlMessageHandlers::IsBusy() const {
    if (plat::win::GetCapture() != 0) return true;
    if (CImeHelper* ime = GetImeHelper(&control_); ime != nullptr && ime->HasComposition()) return true;
    for (const int32_t key : kMovementKeys) {
        if (IsKeyDown(key)) return true;
    }
    return false;
}

void CControlMessageHandlers::OnIdleTimer() {
    const plat::win::WindowHandle window = control_.GetWindow();
    const auto stopTimer = [&] {
        static_cast<void>(plat::win::KillTimer(window, kIdleTimer));
        control_.SetIdleTimerId(0);
    };
    const bool onlyControl = CVireonControl::FirstLiveControl() == &control_ && control_.GetNextControl() == nullptr;
    // The focus usually lies on a sheet inside the control's window.
    const plat::win::WindowHandle focus = plat::win::GetFocus();
    const bool focused = focus != 0 && (focus == window || plat::win::IsChild(window, focus));
    if (!onlyControl && !focused) {
        stopTimer();
        return;
    }
    if (IsBusy()) return;
    stopTimer();
    if (PaginateWhileIdle()) control_.SetIdleTimerEnabled(false);
}

bool CControlMessageHandlers::PaginateWhileIdle() {
    CALayoutManager* layout = GetLayoutManager(control_);
    if (layout == nullptr || !control_.IsIdleTimerEnabled()) return true;
    while (layout->IsMainTextComplete() == 0) {
        plat::win::Message waiting;
        if (plat::win::PeekMessage(waiting, false)) {
            static_cast<void>(control_.StartIdleTimer(ResumesAtOnce(waiting.message) ? 0 : kIdleDelay));
            return false;
        }
        const int32_t papers = layout->GetPaperCount();
        // A step that adds no paper would never end the loop: the pagination is over.
        if (layout->LayoutPapersTo(papers, 0) == 0 || layout->GetPaperCount() <= papers) return true;
    }
    return true;
}

}  // namespace vlk
