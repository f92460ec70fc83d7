// Mouse messages of the control window: moves go on to the tile child under the pointer, the
// context menu asks for the shortcut menu, cancel mode ends the mouse states.

#include <optional>

#include "control/commands/control_message_handlers.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// Mouse messages' key flags.
constexpr uintptr_t kKeyFlagShift = 0x0004;
constexpr uintptr_t kKeyFlagControl = 0x0008;
constexpr int32_t kKeyboardFunctionMode = 10;
constexpr int32_t kNoMenuFunctionMode = 11;

}  // namespace

// The tile child has its own client origin, so the point goes from this window's client area to
// the screen and then into the tile's; a failed conversion drops the move.
void CControlMessageHandlers::ForwardMouseMove(const plat::win::Message& message) {
    using namespace plat::win;
    const plat::gfx::Point point = UnpackPointParam(message.lParam);
    const WindowHandle tile = control_.FindTileChildAt(point);
    if (tile == 0) return;
    const std::optional<plat::gfx::Point> screen = ClientToScreen(message.window, point);
    if (!screen) return;
    const std::optional<plat::gfx::Point> local = ScreenToClient(tile, *screen);
    if (!local) return;
    // Rebuilt from the keyboard state, so the button bits of message.wParam do not reach the tile;
    // Control and Shift together give 0x000C.
    const uintptr_t keys = (IsKeyDown(VK_CONTROL) ? kKeyFlagControl : 0) | (IsKeyDown(VK_SHIFT) ? kKeyFlagShift : 0);
    static_cast<void>(SendMessage(tile, WM_MOUSEMOVE, keys, PackPointParam(*local)));
}

// A wheel message carries its point in screen coordinates, so one conversion is enough here. The
// sheet receives client coordinates in lParam, unlike an ordinary WM_MOUSEWHEEL, while wParam
// keeps the wheel delta and key flags.
void CControlMessageHandlers::ForwardMouseWheel(const plat::win::Message& message) {
    const plat::win::WindowHandle sheet = control_.GetActiveSheet();
    if (sheet == 0) return;
    const std::optional<plat::gfx::Point> local = plat::win::ScreenToClient(sheet, plat::win::UnpackPointParam(message.lParam));
    if (!local) return;
    static_cast<void>(plat::win::SendMessage(sheet, plat::win::WM_MOUSEWHEEL, message.wParam, plat::win::PackPointParam(*local)));
}

void CControlMessageHandlers::OnContextMenu(const plat::win::Message& message) {
    const int32_t mode = control_.GetFunctionMode();
    if (mode == kNoMenuFunctionMode) return;
    // A menu asked for by keyboard has lParam -1; comparing only the low 32 bits gives 0xFFFFFFFF
    // whatever the width of lParam.
    const bool fromKeyboard = (static_cast<uint32_t>(message.lParam) & 0xFFFFFFFFu) == 0xFFFFFFFFu;
    // Outside mode 10 the window named in wParam must be the control itself, so a request passed
    // up from a child window opens no menu here.
    const bool asks = mode == kKeyboardFunctionMode
                          ? fromKeyboard
                          : static_cast<plat::win::WindowHandle>(message.wParam) == control_.GetWindow();
    if (asks) static_cast<void>(OnCommand(kShortcutMenuCommand));
}

void CControlMessageHandlers::OnCancelMode() {
    CEditPublic* root = FindEditRoot(control_);
    if (root == nullptr) return;
    root->SetRangeMarkingState(0);
    root->GetMouse().CancelAllDrags();
}

}  // namespace vlk
