#pragma once
// The proofreading interface's item lists (its item list and its paragraph item lists) point
// into the document's texts; the range table holds them and passes every change of a text on,
// with the arguments it receives itself, so that the lists keep their items in place.

#include <cstdint>

namespace vlk {

class IProofItemList {
public:
    // behaviour: the range table's bits 0 (an insertion at a start moves it) and 1 (at an end).
    virtual void OnInsert(uint16_t storeId, int32_t pos, int32_t n, uint32_t behaviour) = 0;
    virtual void OnDelete(uint16_t storeId, int32_t pos, int32_t n) = 0;
    virtual void OnReplace(uint16_t storeId, int32_t pos, int32_t nOld, int32_t nNew) = 0;
    virtual void OnAppend(uint16_t oldStoreId, uint16_t newStoreId, int32_t offset) = 0;
    virtual void ResetStore(uint16_t storeId) = 0;

protected:
    ~IProofItemList() = default;
};

}  // namespace vlk
