#pragma once
// The text stores that page-decoration areas name: made and released for a run of
// header/footer records, and the store texts that the layout operations copy and compare.

#include <cstdint>
#include <span>

#include "control/styles/header_footer_record.h"

namespace vlk {

class CDocTextStores;
class CTextStore;

// Store kind of decoration texts.
inline constexpr int32_t kDecorationStoreKind = 2;

// The store that id names; null for a negative id or an id that names no store.
[[nodiscard]] CTextStore* FindDecorationStore(const CDocTextStores& stores, int16_t id);
// True when the store that id names holds more than its end-of-text unit.
bool DecorationStoreHoldsText(const CDocTextStores& stores, int16_t id);
// id when it names a store, else the id of a new decoration store, or -1 when none can be made.
int16_t FindOrCreateDecorationStore(CDocTextStores& stores, int16_t id);

// Deletes the store of every record that names one and sets its StoreId to -1; 1 when every
// delete succeeded, else 0.
[[nodiscard]] int32_t ReleaseHeaderFooterStores(std::span<CHeaderFooterRecord> records, CDocTextStores& stores);
// Gives every record a new store; a record whose store cannot be made gets -1. 1 when all were
// made, else 0.
[[nodiscard]] int32_t CreateHeaderFooterStores(std::span<CHeaderFooterRecord> records, CDocTextStores& stores);

// Gives every record a new store of `to` holding a copy of the text of the store of `from` it
// named (an empty store for a record that named none); 1, or 0 with the stores made released
// and every StoreId -1 when a store cannot be made or a text not copied.
[[nodiscard]] int32_t CopyHeaderFooterStores(std::span<CHeaderFooterRecord> records, const CDocTextStores& from,
                                             CDocTextStores& to);

// Inserts the source's text before its end-of-text unit, with the character records, at the
// start of the target, 256 units at a time; false when a chunk is not read or inserted whole.
[[nodiscard]] bool CopyStoreUnits(CTextStore& source, CTextStore& target);
// True when two stores hold the same units with byte-equal character records (the same id
// always does, and so do two ids that both name no store).
bool EqualStoreTexts(const CDocTextStores& stores, int16_t storeA, int16_t storeB);

}  // namespace vlk
