/*
 * Carries the document's notices, questions and update requests to the control it was built with.
 * The control is held by reference and must outlive the link. The item list is not kept: each
 * query or update asks the control for its container document again, and without one the editing
 * query answers 0 and the update does nothing.
 */
#include "control/automation/document/control_container_link.h"

#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item.h"
#include "control/core/shell/vireon_control.h"
#include "platform/base/ole_control.h"

namespace vlk {

namespace {

uint32_t ContainerCode(ContainerNotice notice) {
    switch (notice) {
        case ContainerNotice::kDataChanged: return plat::OBJECTCODE_DATACHANGED;
        case ContainerNotice::kSaved: return plat::OBJECTCODE_SAVED;
        case ContainerNotice::kRenamed: return plat::OBJECTCODE_RENAMED;
        case ContainerNotice::kSaveObject: return plat::OBJECTCODE_SAVEOBJECT;
    }
    // Only a value outside the four enumerators gets here, and it is told as a data change.
    return plat::OBJECTCODE_DATACHANGED;
}

}  // namespace

void CControlContainerLink::Notify(ContainerNotice notice) {
    control_.NotifyContainer(ContainerCode(notice));
    if (notice == ContainerNotice::kRenamed) control_.SendOnRename();
}

uint32_t CControlContainerLink::EditingEmbeddedItemCode() {
    const CVlClientDoc* document = control_.GetClientDoc();
    if (document == nullptr) return 0;
    for (const plat::COleClientItem* item : document->Items()) {
        if (!item->IsBlank() && item->GetItemState() == plat::COleClientItem::kOpenState) return kEmbeddedItemEditingCode;
    }
    return 0;
}

bool CControlContainerLink::PersistenceEnabled() { return control_.IsPersistenceEnabled(); }

void CControlContainerLink::UpdateItems() {
    const CVlClientDoc* document = control_.GetClientDoc();
    if (document == nullptr) return;
    // By position: an item's update may change the list, and each position is checked again.
    for (size_t position = 0; position < document->GetItemCount(); ++position) {
        CVlClientItem* item = document->GetClientItemAt(position);
        // The update's result is dropped, so an item that reports a failure does not keep the
        // later ones from their turn.
        if (item != nullptr && !item->IsBlank() && item->HasObject()) static_cast<void>(item->UpdatePresentation(0));
    }
}

}  // namespace vlk
