#include "control/textstore/text_accessor.h"

#include "control/shell/document_model.h"

namespace vlk {

bool CTextAccessor::Resolve() {
    CTextStore* store = model_.FindTextStore(area_);
    if (store == nullptr) return false;
    store_ = store;
    return true;
}

}  // namespace vlk
