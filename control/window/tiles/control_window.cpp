/*
 * Makes and destroys the control's window and routes the messages it gets. CreateControlWindow
 * prepares the panes and the default packet first, because WM_CREATE arrives while the window is
 * still being created and OnCreate already needs the pane manager. From then on WindowProc deals
 * with size, caret timer, focus, input-method and command messages itself, and offers what is left
 * to the control's handlers before the default processing. DestroyControlWindow cuts the edit
 * root's links to the window and the view site before either is destroyed.
 */
#include "control/window/tiles/control_window.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

#include "control/document/document_engine.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/view/print/print_error_report.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/pane_view_site.h"
#include "platform/ime/ime_messages.h"
#include "platform/util/word_packing.h"
#include "platform/win/drop_files.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// The default packet: the registry defaults over the control's document objects.
[[nodiscard]] bool MakeDefaultPacket(CVireonControl& control, CControlPanes& panes) {
    CVireViewPacket packet;
    CViewSettings settings;
    settings.LoadFromRegistry();
    packet.SetViewSettings(settings);
    // Success is judged by reading the settings back from the packet; the manager's default packet
    // is checked the same way at the end.
    if (packet.GetViewSettings() == nullptr) return false;
    packet.SetLayoutManager(GetLayoutManager(control));
    packet.SetEditRoot(GetEditRoot(control));
    packet.SetActiveTileInfo(&panes.GetActiveTileInfo());
    panes.GetPaneManager().SetDefaultPacket(packet);
    return panes.GetPaneManager().GetDefaultPacket() != nullptr;
}

}  // namespace

CControlPanes* PrepareControlPanes(CVireonControl& control) {
    // Tested before EnsureControlPanes, so a control that is refused here gets no window-side
    // objects made for it.
    if (GetEditRoot(control) == nullptr) return nullptr;
    CControlPanes* panes = EnsureControlPanes(control);
    if (panes == nullptr) return nullptr;
    // A default packet already there is kept, so preparing twice does not bring the registry
    // defaults back over later changes.
    if (panes->GetPaneManager().GetDefaultPacket() == nullptr && !MakeDefaultPacket(control, *panes)) return nullptr;
    return panes;
}

void ApplyDefaultViewSettings(CPaneManager& manager) {
    const CViewSettings* defaults = manager.GetDefaultViewSettings();
    if (defaults == nullptr) return;
    // All three values are read before the first setter runs, so nothing the setters change
    // through the manager can alter the values still to be applied.
    const int32_t screenType = defaults->GetScreenType();
    const bool commentLine = (defaults->Draft().markFlags & kMarkCommentLine) != 0;
    const bool pageDivideLine = (defaults->Draft().draftFlags & kDraftPageDivideLine) != 0;
    SetScreenType(manager, screenType);
    SetDraftCommentLine(manager, commentLine ? 1 : 0, 0);
    SetDraftPageDivideLine(manager, pageDivideLine ? 1 : 0);
}

CControlWindow::~CControlWindow() {
    // After this destructor body, messages no longer reach this class's WindowProc, so the
    // control's handle is cleared here instead of waiting for WM_NCDESTROY.
    if (GetHandle() != 0) control_.SetWindow(0);
}

intptr_t CControlWindow::OnCreate(plat::win::WindowHandle window) {
    CPaneManager* manager = GetPaneManager(&control_);
    const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(window);
    if (manager == nullptr || !client) return -1;
    control_.SetWindow(window);
    // A client area starts at 0, 0, so right and bottom are its width and height. A client of 100
    // x 500 gives a first tile of 240 x 500; the resize below still gets the real 100 x 500.
    const plat::gfx::Rect first{0, 0, std::max<int32_t>(client->right, CPaneManager::kMinFirstColumnWidth),
                                std::max<int32_t>(client->bottom, CPaneManager::kMinFirstRowHeight)};
    if (manager->CreateFirstTile(first) == nullptr) {
        // The handle set above is taken back, since the -1 makes the system give up the window and
        // CreateControlWindow then returns null.
        control_.SetWindow(0);
        return -1;
    }
    // The arrangement learns the client size it starts from.
    manager->OnControlResize(client->right, client->bottom);
    ApplyDefaultViewSettings(*manager);
    // The helper is made on this first use; when memory runs out the window is still made, only
    // without it.
    if (CImeHelper* ime = GetImeHelper(&control_)) ime->Attach();
    // Files dropped beside the sheets come here and go to the host as they are.
    plat::win::DragAcceptFiles(window, true);
    return 0;
}

intptr_t CControlWindow::OnImeMessage(const plat::win::Message& message) {
    CImeHelper* ime = GetImeHelper(&control_);
    switch (message.message) {
        case plat::ime::WM_IME_STARTCOMPOSITION:
        case plat::ime::WM_IME_COMPOSITION:
        case plat::ime::WM_IME_ENDCOMPOSITION:
            // These end here with 0 even without a helper, because default processing would let
            // the input method's own window show the composition.
            if (ime != nullptr) (void)ime->OnCompositionMessage(message);
            return 0;
        case plat::ime::WM_IME_SETCONTEXT: {
            // The control draws the composition itself: the library shows no window of its own.
            plat::win::Message passed = message;
            // The cast to 32 bits comes first, so a sign-extended value loses its upper half:
            // 0xC000000F becomes 0x4000000F, with the other show flags kept. The change is made on
            // a copy, as the message is const.
            passed.lParam = static_cast<intptr_t>(static_cast<uint32_t>(message.lParam) & 0x7FFFFFFFu);
            return WindowObject::WindowProc(passed);
        }
        default: return WindowObject::WindowProc(message);
    }
}

// A case that returns has finished with the message; one that breaks lets it go on to the
// control's handlers and then to the default processing.
intptr_t CControlWindow::WindowProc(const plat::win::Message& message) {
    switch (message.message) {
        case plat::win::WM_CREATE: return OnCreate(message.window);
        case plat::win::WM_SIZE:
            // The host hears of the size change first.
            static_cast<void>(control_.ReportWindowSize(static_cast<int32_t>(message.wParam)));
            if (CPaneManager* manager = GetPaneManager(&control_)) {
                // The low half is the new client width and the high half the height: 0x01E00280
                // means 640 x 480.
                manager->OnControlResize(plat::LowHalf(message.lParam), plat::HighHalf(message.lParam));
            }
            return 0;
        case plat::win::WM_TIMER:
            if (message.wParam == CActiveTileInfo::kCustomCaretTimer) {
                if (CActiveTileInfo* info = GetActiveTileInfo(&control_)) info->ToggleCustomCaret();
                return 0;
            }
            // Any other timer goes on to the control's handlers.
            break;
        case plat::win::WM_SETFOCUS:
            control_.NotifyHostFocus(1);
            if (CImeHelper* ime = GetImeHelper(&control_); ime != nullptr && control_.GetFunctionMode() == 1) {
                (void)ime->RestoreState();
            }
            return WindowObject::WindowProc(message);
        case plat::win::WM_KILLFOCUS:
            control_.NotifyHostFocus(0);
            return WindowObject::WindowProc(message);
        case plat::ime::WM_IME_STARTCOMPOSITION:
        case plat::ime::WM_IME_COMPOSITION:
        case plat::ime::WM_IME_ENDCOMPOSITION:
        case plat::ime::WM_IME_SETCONTEXT: return OnImeMessage(message);
        case plat::win::WM_DESTROY:
            // WM_DESTROY reaches a window before its children are destroyed, so the helper and the
            // tiles are dealt with while the window still exists. The control keeps the handle
            // until WM_NCDESTROY, the last message.
            if (CImeHelper* ime = GetImeHelper(&control_)) ime->RestorePreviousContext();
            if (CPaneManager* manager = GetPaneManager(&control_)) manager->DestroyAllTiles();
            break;
        case plat::win::WM_NCDESTROY: control_.SetWindow(0); break;
        case plat::win::WM_COMMAND:
            // Only the low half, the command's number, is used; the notification code in the high
            // half is dropped.
            static_cast<void>(control_.RunCommand(plat::LowHalf(message.wParam)));
            return 0;
        case plat::win::WM_DROPFILES:
            control_.OnDropFiles(message.wParam);
            return 0;
        default:
            // A background print job that failed reports here.
            if (message.message == PrintErrorMessage()) {
                ShowPrintError(message.window, message.lParam);
                return 0;
            }
            break;
    }
    // The control's own handlers (keys, characters, the mouse, the idle timer) come next.
    LetForwardedMouseThrough(control_, message.message);
    if (IControlMessageHandlers* handlers = control_.GetMessageHandlers()) {
        intptr_t result = 0;
        // A handler that returns true has settled the answer in result; on false the default
        // processing follows.
        if (handlers->OnMessage(message, result)) return result;
    }
    return WindowObject::WindowProc(message);
}

CControlWindow* CreateControlWindow(CVireonControl& control, const plat::gfx::Rect& rect,
                                    plat::win::WindowHandle parent) {
    CControlPanes* panes = PrepareControlPanes(control);
    if (panes == nullptr) return nullptr;
    CEditPublic* root = GetEditRoot(control);
    if (root == nullptr) return nullptr;
    // The old window must go before the new one is made: its end sets the control's window handle
    // to 0, which would otherwise wipe out the handle the new window's OnCreate stores.
    panes->SetControlWindow(nullptr);
    auto* window = new (std::nothrow) CControlWindow(control);
    auto* site = new (std::nothrow) CPaneViewSite(control);
    std::unique_ptr<CControlWindow> held(window);
    std::unique_ptr<CPaneViewSite> heldSite(site);
    // Either allocation may have failed; the holders free the one that succeeded.
    if (!held || !heldSite) return nullptr;
    const uint32_t style = plat::win::kStyleVisible | plat::win::kStyleClipChildren |
                           (parent != 0 ? plat::win::kStyleChild : 0);
    if (!held->CreateWindowObject(CControlWindow::kWindowClass, style, rect, parent, 0)) return nullptr;
    // Only ownership moves, so the plain pointer stays good for the calls below and for the return
    // value.
    panes->SetControlWindow(std::move(held));
    // Keys waiting for this window let typed characters gather into one insertion.
    root->SetTypingWindow(window->GetHandle());
    root->SetViewSite(heldSite.get());
    panes->SetViewSite(std::move(heldSite));
    return window;
}

void LetForwardedMouseThrough(const CVireonControl& control, uint32_t message) {
    switch (message) {
        case plat::win::WM_LBUTTONDOWN:
        case plat::win::WM_LBUTTONUP:
        case plat::win::WM_LBUTTONDBLCLK:
        case plat::win::WM_MOUSEMOVE:
            if (CEditPublic* root = FindEditRoot(control)) root->GetMouse().SetForwardedFlag(0);
            break;
        default: break;
    }
}

void DestroyControlWindow(CVireonControl& control) {
    CControlPanes* panes = GetControlPanes(&control);
    if (panes == nullptr) return;
    auto* root = FindEditRoot(control);
    if (root != nullptr) {
        // Nothing is held back for a window that is going: what waits goes in now.
        static_cast<void>(root->FlushTypeAhead());
        root->SetTypingWindow(0);
        // The site is taken off only when it is the one these panes own; a site set by someone
        // else stays.
        if (panes->GetViewSite() != nullptr && &root->ViewSite() == panes->GetViewSite()) root->SetViewSite(nullptr);
    }
    // The site is freed after the edit root has let go of it, so the root is not left pointing at
    // a dead object.
    panes->SetViewSite(nullptr);
    panes->SetControlWindow(nullptr);
}

}  // namespace vlk
