/*
 * Looks the area's store up again and replaces the held pointer only on success.
 */
#include "control/textstore/text_store_binding.h"

#include "control/textstore/text_document.h"

namespace vlk {

bool CTextStoreBinding::Rebind() {
    CTextStore* store = model_.FindTextStore(area_);
    if (store == nullptr) return false;
    store_ = store;
    return true;
}

}  // namespace vlk
