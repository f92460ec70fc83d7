/*
 * Keeps the document's list and each item's document_ pointer in step, so that an item sits in one
 * list at most.
 */
#include "platform/base/ole_document.h"

#include <algorithm>
#include <new>

namespace plat {

COleClientItem::~COleClientItem() {
    if (document_ != nullptr) static_cast<void>(document_->RemoveItem(this));
}

COleDocument::~COleDocument() {
    // Each release may delete the item; take it out of the list first.
    while (!items_.empty()) {
        COleClientItem* item = items_.back();
        items_.pop_back();
        // Cleared before the release, so that an item deleted by it does not call RemoveItem on
        // this document from its destructor.
        item->document_ = nullptr;
        item->ExternalRelease();
    }
}

bool COleDocument::AddItem(COleClientItem* item) {
    if (item == nullptr || item->document_ != nullptr) return false;
    try {
        // Listed before document_ is set: when memory runs out the item is still unowned and can
        // be added again.
        items_.push_back(item);
    } catch (const std::bad_alloc&) {
        return false;
    }
    item->document_ = this;
    return true;
}

bool COleDocument::RemoveItem(COleClientItem* item) {
    const auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return false;
    items_.erase(it);
    item->document_ = nullptr;
    return true;
}

bool COleDocument::HoldsItem(const COleClientItem* item) const {
    return item != nullptr && std::find(items_.begin(), items_.end(), item) != items_.end();
}

}  // namespace plat
