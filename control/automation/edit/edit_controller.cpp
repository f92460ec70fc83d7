#include "control/automation/edit/edit_controller.h"

#include <memory>
#include <new>

#include "control/automation/edit/item_text.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/shell/core/vireon_control.h"

namespace vlk {

namespace {

// The pane shows the printed page (screen types: 0 draft, 1 image, 2 print).
constexpr int32_t kPrintScreenType = 2;
constexpr uint32_t kButton1Capture = 1;
constexpr uint32_t kAllCaptureBits = 7;

namespace function_mode {
constexpr int32_t kText = 1;
constexpr int32_t kEmbeddedKept = 11;
constexpr int32_t kFieldEdit = 14;
constexpr int32_t kMode15 = 15;
}  // namespace function_mode

}  // namespace

int32_t CEditController::RunCaretClickCommand(CVireonControl& control, CEditCaret& /*caret*/) {
    std::optional<CItemText> item = ReadItemTextAtCaret(root_);
    if (!item) return 0;
    return control.QueueButtonClick(item->subKind, std::move(item->text)) != 0 ? 1 : 0;
}

int32_t CEditController::LeftButtonDown(plat::win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) {
    CEditMouse& mouse = root_.GetMouse();
    mouse.TrackButton(1, mouse_event::kPress, pane, point, keys);
    mouse.BeginMouseCapture(pane, kButton1Capture);
    IEditViewSite& view = root_.ViewSite();
    if (view.ActiveTileScreenType() == kPrintScreenType) return 0;
    view.FinishComposition();
    CVireonControl& control = root_.GetControl();
    switch (control.GetFunctionMode()) {
        case function_mode::kEmbeddedKept:
        case function_mode::kFieldEdit:
            // The kept item is given up and the field-edit object finishes as its mode is left.
            static_cast<void>(control.SetFunctionMode(function_mode::kText));
            return 1;
        case function_mode::kMode15:
            return 1;
        default:
            return 0;
    }
}

int32_t CEditController::LeftButtonUp(plat::win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) {
    CEditMouse& mouse = root_.GetMouse();
    const bool moved = mouse.IsDragging(1);
    mouse.TrackButton(1, mouse_event::kRelease, pane, point, keys);
    mouse.ReleaseCaptureFor(kAllCaptureBits);
    int32_t result = 0;
    if (mouse.GetPendingCommand() != nullptr && !moved) {
        result = mouse.RunPendingCommand();
    } else if (root_.GetControl().GetFunctionMode() == function_mode::kMode15) {
        result = 1;
    }
    // A deferred click lives from its press to this release.
    mouse.SetPendingClick(false, 0, nullptr, CTextPos());
    return result;
}

int32_t CEditController::LeftButtonDoubleClick(plat::win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) {
    CEditMouse& mouse = root_.GetMouse();
    mouse.TrackButton(1, mouse_event::kDoubleClick, pane, point, keys);
    mouse.BeginMouseCapture(pane, kButton1Capture);
    return 0;
}

bool InstallEditController(CEditPublic& root) {
    std::unique_ptr<CEditController> controller(new (std::nothrow) CEditController(root));
    if (controller == nullptr) return false;
    root.AdoptController(std::move(controller));
    return true;
}

}  // namespace vlk
