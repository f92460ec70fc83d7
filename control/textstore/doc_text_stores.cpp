#include "control/textstore/doc_text_stores.h"

#include <memory>
#include <new>

#include "platform/base/exceptions.h"

namespace vlk {

void CDocTextStores::CreateBodyStore() {
    auto body = std::make_unique<CTextStore>(document_, kBodyStoreId, true);
    if (!stores_.SetOrAdd(kBodyStoreId, body.get()) || !stores_.SetOrAdd(kFootnoteStoreId, nullptr)) {
        CTextStore* entered = nullptr;
        stores_.Remove(kBodyStoreId, entered);
        throw plat::CMemoryException();
    }
    body.release();
}

bool CDocTextStores::CreateStore(int32_t kind, uint16_t& id, CTextStore*& store) {
    const bool temporary = kind == kTempStoreKind;
    CIdMap<CTextStore>& map = temporary ? tempStores_ : stores_;
    const uint32_t limit = temporary ? kMaxTempStores : kMaxDocumentStores;
    const int32_t free = map.FindFreeId();
    if (map.GetCount() >= limit || free < 0 || static_cast<uint32_t>(free) >= limit) return false;
    const auto newId = static_cast<uint16_t>(temporary ? free + kTempStoreBit : free);
    std::unique_ptr<CTextStore> made;
    try {
        made = std::make_unique<CTextStore>(document_, newId, !temporary);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!map.AddWithId(static_cast<uint16_t>(free), made.get())) return false;
    id = newId;
    store = made.release();
    return true;
}

bool CDocTextStores::FindStore(uint16_t id, CTextStore*& store) const {
    CTextStore* found = nullptr;
    const bool known = (id & kTempStoreBit)
                           ? tempStores_.Lookup(static_cast<uint16_t>(id & ~kTempStoreBit), found)
                           : stores_.Lookup(id, found);
    if (!known || found == nullptr) return false;
    store = found;
    return true;
}

bool CDocTextStores::GetStore(uint16_t id, CTextStore*& store) {
    if (FindStore(id, store)) return true;
    if (id != kFootnoteStoreId) return false;
    std::unique_ptr<CTextStore> footnotes;
    try {
        footnotes = std::make_unique<CTextStore>(document_, kFootnoteStoreId, true);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!stores_.SetOrAdd(kFootnoteStoreId, footnotes.get())) return false;
    store = footnotes.release();
    return true;
}

void CDocTextStores::DeleteAllStores() {
    for (CIdMap<CTextStore>* map : {&stores_, &tempStores_}) {
        for (uint32_t index = 0; index < map->GetCount(); ++index) delete map->GetObjectAt(index);
        map->Clear();
    }
}

}  // namespace vlk
