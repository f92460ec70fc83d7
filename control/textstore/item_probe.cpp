#include "control/textstore/item_probe.h"

#include "control/shell/document_model.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {

bool CItemProbe::SetStore(uint16_t id) {
    CDocTextStores* stores = model_.GetTextStores();
    CTextStore* store = nullptr;
    if (stores == nullptr || !stores->GetStore(id, store)) return false;
    store_ = store;
    return true;
}

}  // namespace vlk
