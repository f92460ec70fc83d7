// Embedded objects that ask to be active whenever they are visible (see frame_controller.h):
// the sweep over the client document's items that activates in place those whose frame shows in
// the pane and closes those that scrolled out of it.

#include <cstdint>

#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/com/ole_interfaces.h"

namespace vlk {

namespace {

// The document state bit under which no item is activated because it is visible (bit 0x20 of
// the state word's fourth byte).
constexpr uint32_t kItemsHeldInactive = 0x20000000;

}  // namespace

bool CFrameController::IsActivateWhenVisibleItem(CVadFrameInfo& item) const {
    const CVireClientDoc* document = item.GetVireClientDoc();
    if (document == nullptr || document->IsActivationSuppressed()) return false;
    if (item.IsBlank() || !item.HasStorage() || item.IsToolControlItem()) return false;
    const uint32_t status = item.GetMiscStatus();
    if ((status & plat::OLEMISC_ACTIVATEWHENVISIBLE) == 0 || !item.CanUIActivate(&status)) return false;
    // An object is activated over its frame: a frame without an extent takes none.
    int32_t width = 0;
    int32_t height = 0;
    frames_.GetFrameSize(item.GetFrameIndex(), width, height);
    return width > 0 && height > 0;
}

bool CFrameController::IsItemOnVisiblePage(const CVadFrameInfo& item) const {
    if ((control_.GetDocumentStateFlags() & kItemsHeldInactive) != 0) return false;
    int32_t first = 0;
    int32_t last = -1;
    if (!View().GetShownPapers(first, last)) return false;
    const IEditRootLink* root = control_.GetEditRoot();
    IEditRootLink::CaretBox caret;
    if (root == nullptr || !root->GetCaretBox(caret)) return false;
    const int32_t page = layout_.GetFramePage(item.GetFrameIndex());
    if (page < 0) return false;
    const int32_t paper = layout_.PageToPaper(page);
    return paper >= first && paper <= last;
}

int CFrameController::ActivateItem(CVadFrameInfo& item) {
    const int32_t frame = item.GetFrameIndex();
    int32_t width = 0;
    int32_t height = 0;
    frames_.GetFrameSize(frame, width, height);
    static_cast<void>(item.RecomposeToFrame({0, 0, width, height}));  // 0: it keeps its own size
    // The activation puts the object where the sheet shows its frame.
    static_cast<void>(PlaceOleFrameItem(frame));  // 0: not shown, the object keeps its rectangles
    return plat::Succeeded(item.ExecuteVerb(plat::OLEIVERB_INPLACEACTIVATE)) ? 1 : 0;
}

int CFrameController::ActivateIfVisible(CVadFrameInfo& item) {
    if (!activateWhenVisible_ || !IsActivateWhenVisibleItem(item) || !IsItemOnVisiblePage(item)) return 0;
    return ActivateItem(item);
}

void CFrameController::ActivateVisibleItems() {
    CVireClientDoc* document = frames_.GetClientDocument();
    if (document == nullptr || sweeping_) return;
    sweeping_ = true;
    // An activation may add or drop items of the document: the count is read at every step.
    for (int32_t position = 0; position < document->GetItemCount(); ++position) {
        auto* item = dynamic_cast<CVadFrameInfo*>(document->GetItem(position));
        if (item == nullptr) continue;
        if (IsActivateWhenVisibleItem(*item)) {
            if (IsItemOnVisiblePage(*item)) {
                if (!item->IsInPlaceActive()) static_cast<void>(ActivateItem(*item));  // 0: it stays loaded
            } else if (item->GetItemState() == CVadFrameInfo::kInPlaceActive) {
                static_cast<void>(item->Close(plat::OLECLOSE_NOSAVE));  // a failed close leaves it running
            }
        }
        if (item->IsInPlaceActive()) static_cast<void>(UpdateOleFrameItem(item->GetFrameIndex()));  // 0: not shown
    }
    sweeping_ = false;
}

}  // namespace vlk
