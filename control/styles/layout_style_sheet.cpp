#include "control/styles/layout_style_sheet.h"

#include "control/textstore/doc_text_stores.h"
#include "platform/base/exceptions.h"

namespace vlk {

int32_t CLayoutStyleSheet::Attach(CVireonControl* control, CDocTextStores& stores, CFontTable& fonts) {
    control_ = control;
    textStores_ = &stores;
    fontTable_ = &fonts;
    bool made = true;
    const auto makeStore = [&](int32_t& storeId) {
        uint16_t id = 0;
        CTextStore* store = nullptr;
        const bool created = stores.CreateStore(kDecorationStoreKind, id, store);
        storeId = created ? id : kNoStore;
        made = made && created;
    };
    makeStore(pageNumberStoreId_);
    for (int32_t& storeId : decorationStoreIds_) makeStore(storeId);
    if (!made) throw plat::CMemoryException();
    return 1;
}

int32_t CLayoutStyleSheet::GetDecorationStoreId(uint16_t styleId, int32_t area) const {
    if (area < 0 || area >= kDecorationAreas) return kNoStore;
    if (area == 0) return pageNumberStoreId_;
    if (styleId != 0 && styleId != 0xFFFF) return kNoStore;
    return decorationStoreIds_[static_cast<size_t>(area)];
}

}  // namespace vlk
