#pragma once
// The change notices of the store table, passed on to a table that keeps positions by store
// identifier. Table provides OnInsert(id, pos, n), OnDelete(id, pos, n), OnReplace(id, pos, nOld,
// nNew), ResetStore(id) and OnAppend(sourceId, id, offset); the mark and range tables both
// follow the texts this way.

#include <cstdint>

#include "control/textstore/text_store.h"
#include "control/textstore/text_store_observer.h"

namespace vlk {

template <class Table>
class CStoreIdObserver : public ITextStoreObserver {
public:
    void OnStoreTextInserted(CTextStore& store, int32_t pos, int32_t n) override {
        Self().OnInsert(store.GetId(), pos, n);
    }
    void OnStoreTextDeleted(CTextStore& store, int32_t pos, int32_t n) override {
        Self().OnDelete(store.GetId(), pos, n);
    }
    void OnStoreTextReplaced(CTextStore& store, int32_t pos, int32_t nOld, int32_t nNew) override {
        Self().OnReplace(store.GetId(), pos, nOld, nNew);
    }
    void OnStoreCleared(CTextStore& store) override { Self().ResetStore(store.GetId()); }
    void OnStoreAppended(CTextStore& store, uint16_t sourceId, int32_t offset) override {
        Self().OnAppend(sourceId, store.GetId(), offset);
    }

protected:
    ~CStoreIdObserver() = default;

private:
    Table& Self() { return static_cast<Table&>(*this); }
};

}  // namespace vlk
