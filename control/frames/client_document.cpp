#include "control/frames/client_document.h"

#include <new>

namespace vlk {

bool CVireClientDoc::AddItem(std::unique_ptr<CVireClientItem> item) {
    if (item == nullptr) return false;
    try {
        items_.push_back(std::move(item));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CVireClientDoc::DeleteAllItems() {
    // An item's destruction may reach back into the document, which then holds only the
    // items still to go.
    while (!items_.empty()) {
        std::unique_ptr<CVireClientItem> item = std::move(items_.back());
        items_.pop_back();
    }
}

}  // namespace vlk
