/*
 * Finds, creates, deletes, copies and compares the text stores that decoration records name by id.
 * A record holds only the id, with -1 for no store, so creating and copying write the new id into
 * it and releasing puts -1 back. Texts are copied and compared 256 units at a time together with
 * their attribute records, leaving out the end-of-text unit.
 */
#include "control/styles/decoration_stores.h"

#include <algorithm>
#include <array>

#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

// Units read or written at a time.
inline constexpr int32_t kTextChunk = 256;

// Entry i of both arrays belongs to the same text unit.
struct TextChunk {
    std::array<char16_t, kTextChunk> units;
    std::array<CTextAttrRecord, kTextChunk> records;
};

}  // namespace
}  // namespace vlk

namespace vlk {

CTextStore* FindDecorationStore(const CDocTextStores& stores, int16_t id) {
    CTextStore* store = nullptr;
    // The sign is tested before the cast, which would turn -1 into 65535.
    return id >= 0 && stores.FindStore(static_cast<uint16_t>(id), store) ? store : nullptr;
}

bool DecorationStoreHoldsText(const CDocTextStores& stores, int16_t id) {
    const CTextStore* store = FindDecorationStore(stores, id);
    // An empty store still counts its end-of-text unit, so text begins at a count of 2.
    return store != nullptr && store->GetCount() > 1;
}

int16_t FindOrCreateDecorationStore(CDocTextStores& stores, int16_t id) {
    if (FindDecorationStore(stores, id) != nullptr) return id;
    uint16_t created = 0;
    CTextStore* store = nullptr;
    return stores.CreateStore(kDecorationStoreKind, created, store) ? static_cast<int16_t>(created)
                                                                    : CHeaderFooterRecord::kNoStore;
}

int32_t ReleaseHeaderFooterStores(std::span<CHeaderFooterRecord> records, CDocTextStores& stores) {
    bool released = true;
    for (CHeaderFooterRecord& record : records) {
        if (record.StoreId == CHeaderFooterRecord::kNoStore) continue;
        // The delete stands left of the &&, so it runs even after an earlier one has failed.
        released = stores.DeleteStore(static_cast<uint16_t>(record.StoreId)) && released;
        record.StoreId = CHeaderFooterRecord::kNoStore;
    }
    return released ? 1 : 0;
}

int32_t CreateHeaderFooterStores(std::span<CHeaderFooterRecord> records, CDocTextStores& stores) {
    bool created = true;
    for (CHeaderFooterRecord& record : records) {
        uint16_t id = 0;
        CTextStore* store = nullptr;
        const bool made = stores.CreateStore(kDecorationStoreKind, id, store);
        // Replaces the id the record held without deleting that store, so a record that owns one
        // must be released first.
        record.StoreId = made ? static_cast<int16_t>(id) : CHeaderFooterRecord::kNoStore;
        created = created && made;
    }
    return created ? 1 : 0;
}

int32_t CopyHeaderFooterStores(std::span<CHeaderFooterRecord> records, const CDocTextStores& from, CDocTextStores& to) {
    bool copied = true;
    for (CHeaderFooterRecord& record : records) {
        // After a failure the loop goes on only to set the remaining ids to -1. They still name
        // stores of the source set, and the release below would otherwise delete stores with the
        // same numbers from the target set.
        CTextStore* source = copied ? FindDecorationStore(from, record.StoreId) : nullptr;
        uint16_t id = 0;
        CTextStore* target = nullptr;
        const bool made = copied && to.CreateStore(kDecorationStoreKind, id, target);
        record.StoreId = made ? static_cast<int16_t>(id) : CHeaderFooterRecord::kNoStore;
        copied = made && (source == nullptr || CopyStoreUnits(*source, *target));
    }
    if (copied) return 1;
    // releasing: the copy failed already
    static_cast<void>(ReleaseHeaderFooterStores(records, to));
    return 0;
}

bool CopyStoreUnits(CTextStore& source, CTextStore& target) {
    TextChunk chunk;
    // 600 units are copied as 256, 256 and 88. Inserting starts at 0, so text already in the
    // target ends up behind the copy.
    const int32_t total = source.GetCount() - 1;
    for (int32_t position = 0; position < total;) {
        const int32_t n = std::min(kTextChunk, total - position);
        if (source.GetCharsAndAttrs(position, n, chunk.units.data(), chunk.records.data()) != n) return false;
        if (target.InsertCharsWithAttrs(position, n, chunk.units.data(), chunk.records.data()) != n) return false;
        position += n;
    }
    return true;
}

bool EqualStoreTexts(const CDocTextStores& stores, int16_t storeA, int16_t storeB) {
    if (storeA == storeB) return true;
    CTextStore* a = FindDecorationStore(stores, storeA);
    CTextStore* b = FindDecorationStore(stores, storeB);
    // Two missing stores are equal; a missing one and an empty one are not.
    if (a == nullptr || b == nullptr) return a == b;
    if (a->GetCount() != b->GetCount()) return false;
    TextChunk chunkA;
    TextChunk chunkB;
    const int32_t total = a->GetCount() - 1;
    for (int32_t position = 0; position < total;) {
        const int32_t n = std::min(kTextChunk, total - position);
        if (a->GetCharsAndAttrs(position, n, chunkA.units.data(), chunkA.records.data()) != n ||
            b->GetCharsAndAttrs(position, n, chunkB.units.data(), chunkB.records.data()) != n) {
            return false;
        }
        // Only the first n entries are compared, as a short chunk leaves the rest of the arrays
        // stale or unset.
        if (!std::equal(chunkA.units.begin(), chunkA.units.begin() + n, chunkB.units.begin()) ||
            !std::equal(chunkA.records.begin(), chunkA.records.begin() + n, chunkB.records.begin())) {
            return false;
        }
        position += n;
    }
    return true;
}

}  // namespace vlk
