// The container document's in-place item closed and activated again where it shows (see
// client_document.h).

#include "control/frames/client_document.h"
#include "control/frames/frame_item_host.h"

namespace vlk {

void CVireClientDoc::ReactivateInPlaceItem() {
    CVlClientItem* active = GetUIActiveItem();
    if (active == nullptr || plat::Failed(DeactivateUIItem())) return;
    auto* item = dynamic_cast<CVadFrameInfo*>(active);
    if (item != nullptr && itemHost_ != nullptr) itemHost_->ReactivateIfVisible(*item);
}

}  // namespace vlk
