#include "control/automation/formats/style_formats.h"

namespace vlk {

void CStyleFormats::ReleaseItems() {
    for (const std::shared_ptr<CStyleFormatItem>& item : items_) {
        if (item != nullptr && item.use_count() > 1) item->detached = true;
    }
    items_.clear();
}

void CStyleFormats::ReserveFixedSlots() {
    if (kind_ == kFixedSlotKind) items_.resize(items_.size() + kFixedSlotCount);
}

}  // namespace vlk
