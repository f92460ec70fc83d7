// The dispatch of the control window's messages to their handlers (window_*.cpp).

#include "control/commands/control_message_handlers.h"

#include <memory>
#include <optional>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/control_window.h"
#include "control/window/tiles/pane_manager.h"
#include "platform/ime/ime_messages.h"
#include "platform/text/input_language.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

bool CControlMessageHandlers::OnCommand(uint32_t command) { return commands_.Run(command); }

bool CControlMessageHandlers::OnMessage(const plat::win::Message& message, intptr_t& result) {
    using namespace plat::win;
    result = 0;
    // A pane that forwarded a left button or a move goes on with it (when the window is a
    // CControlWindow, its procedure has let it through already).
    LetForwardedMouseThrough(control_, message.message);
    switch (message.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: OnKeyDown(message); return false;
        case WM_KEYUP:
        case WM_SYSKEYUP: OnKeyUp(message); return false;
        case WM_CHAR: OnCharacter(message); return true;
        case WM_MOUSEMOVE:
            ForwardMouseMove(message);
            return false;
        case WM_LBUTTONDOWN:
            // While the control holds the capture for a link drag, the press ends it.
            if (CPaneManager* manager = GetPaneManager(&control_)) {
                const plat::gfx::Point point = UnpackPointParam(message.lParam);
                manager->EndLinkDrag(static_cast<uint32_t>(message.wParam), point.x, point.y);
            }
            return false;
        case WM_RBUTTONDOWN: OnRightButtonDown(message); return true;
        case WM_RBUTTONUP: result = OnRightButtonUp(message); return true;
        case WM_ERASEBKGND: result = EraseBackground(message); return true;
        case WM_TIMER:
            if (message.wParam == kIdleTimer) {
                OnIdleTimer();
                return true;
            }
            if (message.wParam == CActiveTileInfo::kCustomCaretTimer) {
                if (CActiveTileInfo* info = GetActiveTileInfo(&control_)) info->ToggleCustomCaret();
                return true;
            }
            return false;
        case WM_MOUSEWHEEL: ForwardMouseWheel(message); return true;
        case WM_SIZE: OnSize(message); return true;
        case WM_CANCELMODE: OnCancelMode(); return false;
        case WM_SETFOCUS: OnSetFocus(); return false;
        case WM_KILLFOCUS: OnKillFocus(); return false;
        case WM_CONTEXTMENU: OnContextMenu(message); return true;
        case WM_COPY:
            // The selection's copy, with nothing recorded.
            if (CEditPublic* root = FindEditRoot(control_)) static_cast<void>(root->ControllerSite().RunEditOperation(0, nullptr));
            return true;
        case plat::ime::WM_INPUTLANGCHANGE: plat::SetInputLanguage({message.wParam, message.lParam}); return true;
        case plat::ime::WM_IME_STARTCOMPOSITION:
        case plat::ime::WM_IME_COMPOSITION:
        case plat::ime::WM_IME_ENDCOMPOSITION:
            // The control draws the composition itself.
            if (CImeHelper* ime = GetImeHelper(&control_)) static_cast<void>(ime->OnCompositionMessage(message));
            return true;
        case WM_PAINT:
            // The sheets paint themselves.
            static_cast<void>(ValidateRect(message.window, nullptr));
            return true;
        case WM_DESTROY:
        case WM_WINDOWPOSCHANGING:
            if (control_.GetPointModeObject() != nullptr) static_cast<void>(OnCommand(kEndPointModeCommand));
            return false;
        default: return false;
    }
}

intptr_t CControlMessageHandlers::EraseBackground(const plat::win::Message& message) {
    const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(message.window);
    std::unique_ptr<plat::win::WindowDC> dc = plat::win::WindowDC::Get(message.window);
    if (client && dc != nullptr) {
        // Nothing shows through a failed fill: the sheets cover the area when they paint.
        static_cast<void>(dc->GetDevice().FillRect(*client, plat::win::GetSysColor(plat::win::COLOR_WINDOW)));
    }
    return 1;
}

}  // namespace vlk
