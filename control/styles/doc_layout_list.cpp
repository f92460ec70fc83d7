/*
 * Keeps uniquely named document layouts in the order they were added and ties the life of their
 * text stores to them. The stores sit in a CDocTextStores that the list merely refers to, so the
 * paths that drop an entry first release its stores by id. The destructor does so too, which means
 * the text stores must outlive the list.
 */
#include "control/styles/doc_layout_list.h"

#include <new>
#include <utility>

#include "control/core/shell/engine_result_codes.h"
#include "control/styles/decoration_stores.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {

void CDocLayoutList::ReleaseLayoutStores(CDocPageLayout& layout, CDocTextStores& stores) {
    if (layout.PageNumberStoreId != CHeaderFooterRecord::kNoStore) {
        // releasing: a store already gone needs nothing more
        static_cast<void>(stores.DeleteStore(static_cast<uint16_t>(layout.PageNumberStoreId)));
        // Cleared whatever the delete returned, so a second release of the same layout does
        // nothing.
        layout.PageNumberStoreId = CHeaderFooterRecord::kNoStore;
    }
    // releasing: a store already gone needs nothing more
    static_cast<void>(ReleaseHeaderFooterStores(layout.HeaderFooter, stores));
}

int32_t CDocLayoutList::AddDocLayout(std::unique_ptr<CDocLayoutEntry> entry) {
    int32_t result = FindByName(entry->name) != nullptr ? -1 : 0;
    if (result == 0) {
        try {
            entries_.push_back(std::move(entry));
        } catch (const std::bad_alloc&) {
            // The vector allocates before it moves the pointer in, so entry still owns the layout
            // whose stores are released below.
            result = engine_result::kBadData;
        }
    }
    if (result != 0) ReleaseLayoutStores(entry->record, stores_);
    return result;
}

const CDocLayoutEntry* CDocLayoutList::FindByName(std::u16string_view name) const {
    for (const auto& entry : entries_) {
        if (entry->name == name) return entry.get();
    }
    return nullptr;
}

CDocLayoutEntry* CDocLayoutList::FindByName(std::u16string_view name) {
    return const_cast<CDocLayoutEntry*>(std::as_const(*this).FindByName(name));
}

bool CDocLayoutList::RemoveByName(std::u16string_view name) {
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if ((*entry)->name != name) continue;
        ReleaseLayoutStores((*entry)->record, stores_);
        // The stores go first because erasing destroys the record that holds their ids.
        entries_.erase(entry);
        return true;
    }
    return false;
}

void CDocLayoutList::ClearDocLayouts() { TruncateDocLayouts(0); }

void CDocLayoutList::TruncateDocLayouts(size_t count) {
    // A count at or above the current size removes nothing.
    while (entries_.size() > count) {
        ReleaseLayoutStores(entries_.back()->record, stores_);
        entries_.pop_back();
    }
}

}  // namespace vlk
