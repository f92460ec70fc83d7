// The right button on the control window. The sheets relay their right-button presses here with
// the point in the control's client coordinates; a press outside every sheet does nothing.

#include <optional>

#include "control/commands/control_message_handlers.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// The edit mouse's capture bit of the right button.
constexpr uint32_t kRightButtonCapture = 2;
// The edit mouse's left button, whose drag takes a right press.
constexpr int32_t kLeftButton = 1;

// The sheet window under a point of the control's client area, with the point in the sheet's
// client coordinates; nothing when no sheet lies there.
std::optional<CControlMessageHandlers::SheetPoint> SheetAt(plat::win::WindowHandle window, plat::gfx::Point point) {
    using namespace plat::win;
    WindowHandle parent = window;
    // Each step goes one level down the finite window tree.
    while (const WindowHandle child = ChildWindowFromPoint(parent, point)) {
        const std::optional<plat::gfx::Rect> rect = GetWindowRect(child);
        if (!rect) return std::nullopt;
        point = {point.x - rect->left, point.y - rect->top};
        if (GetClassName(child) == kSheetClassName) return CControlMessageHandlers::SheetPoint{child, point};
        parent = child;
    }
    return std::nullopt;
}

}  // namespace

void CControlMessageHandlers::OnRightButtonDown(const plat::win::Message& message) {
    PressRightButton(message);
    // A right press ends the point mode wherever it falls.
    if (control_.GetPointModeObject() != nullptr) static_cast<void>(OnCommand(kEndPointModeCommand));
}

void CControlMessageHandlers::PressRightButton(const plat::win::Message& message) {
    const std::optional<SheetPoint> at = SheetAt(message.window, plat::win::UnpackPointParam(message.lParam));
    CEditPublic* root = FindEditRoot(control_);
    if (!at || root == nullptr) return;
    CEditMouse& mouse = root->GetMouse();
    // A press during a drag of the left button belongs to that drag, which holds the capture.
    if (mouse.IsDragging(kLeftButton)) return;
    const auto keys = static_cast<uint32_t>(message.wParam);
    mouse.BeginMouseCapture(at->sheet, kRightButtonCapture);
    if (CImeHelper* ime = GetImeHelper(&control_)) static_cast<void>(ime->FinishComposition());
    // The edit object's press: the caret goes under the pointer and the shortcut menu of that
    // place is asked for (xvlShortcutMenuRequired (kind, the point on the screen)).
    static_cast<void>(root->ControllerSite().RightButtonDown(at->sheet, at->point, keys));
    // The release follows at once, at the press's own point in the sheet.
    static_cast<void>(ReleaseRightButton(*at, keys));
}

intptr_t CControlMessageHandlers::OnRightButtonUp(const plat::win::Message& message) {
    using namespace plat::win;
    const WindowHandle sheet = control_.GetActiveSheet();
    const std::optional<plat::gfx::Point> screen = ClientToScreen(message.window, UnpackPointParam(message.lParam));
    const std::optional<plat::gfx::Point> point = screen && sheet != 0 ? ScreenToClient(sheet, *screen) : std::nullopt;
    if (!point) {
        if (CEditPublic* root = FindEditRoot(control_)) root->GetMouse().ReleaseCaptureFor(kRightButtonCapture);
        return 0;
    }
    return ReleaseRightButton({sheet, *point}, static_cast<uint32_t>(message.wParam));
}

intptr_t CControlMessageHandlers::ReleaseRightButton(const SheetPoint& at, uint32_t keys) {
    CEditPublic* root = FindEditRoot(control_);
    if (root == nullptr) return 0;
    root->GetMouse().ReleaseCaptureFor(kRightButtonCapture);
    IEditControllerSite& controller = root->ControllerSite();
    if (!controller.HitTestSheetPoint(at.sheet, at.point)) return 0;
    return controller.RightButtonUp(at.sheet, at.point, keys);
}

}  // namespace vlk
