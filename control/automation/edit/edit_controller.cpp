/*
 * Takes the item text read at the caret and either queues its click on the control or fires the
 * event at once, and puts a new controller on an edit root.
 */
#include "control/automation/edit/edit_controller.h"

#include <memory>
#include <new>

#include "control/automation/edit/frame_item_edit.h"
#include "control/automation/edit/item_text.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"

namespace vlk {

int32_t CEditController::RunCaretClickCommand(CVireonControl& control, CEditCaret& /*caret*/) {
    std::optional<CItemText> item = ReadItemTextAtCaret(root_);
    if (!item) return 0;
    return control.QueueButtonClick(item->subKind, std::move(item->text)) != 0 ? 1 : 0;
}

bool CEditController::FireButtonAtCaret(int32_t shiftState) {
    const std::optional<CItemText> item = ReadItemTextAtCaret(root_);
    if (!item) return false;
    root_.GetControl().FireDocumentButtonClicked(item->text, item->subKind, shiftState);
    return true;
}

bool InstallEditController(CEditPublic& root) {
    // The nothrow form turns a failed allocation into null, so the function returns false before
    // the root is touched.
    std::unique_ptr<CEditController> controller(new (std::nothrow) CEditController(root));
    if (controller == nullptr) return false;
    // Ownership passes to the root before the frame item edit is installed, so a false from that
    // last step still leaves this controller adopted.
    root.AdoptController(std::move(controller));
    return InstallFrameItemEdit(root);
}

}  // namespace vlk
