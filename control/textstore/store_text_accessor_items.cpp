// The store text accessor's item operations: the attribute block governing a position,
// marker fields and code-32 items.
#include <algorithm>

#include "control/textstore/attr_block.h"
#include "control/textstore/field_item.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

constexpr uint32_t kMarkerFlags = 0x100107;
constexpr uint32_t kMarkerVariantFlags = 0x120507;
constexpr uint16_t kMarkerParamKey = 0;
constexpr uint16_t kMarkerParamFlags = 1;
constexpr char16_t kMarkerParamText = 0x0002;
constexpr uint16_t kFrameKey = 32;
// Units and records compared per round in SameBlockContents, and the size of its four stack
// buffers.
constexpr int32_t kCompareChunk = 32;

// Sets a key's values in the block governing pos; a block made for it is deleted again when
// setting fails.
[[nodiscard]] int32_t SetGoverningValue(CTextStore* store, int32_t pos, uint16_t key, int32_t n, const char16_t* values,
                          const CTextAttrRecord* records, int32_t& delta) {
    // Cleared before the first return, so each failure path reports no change in length.
    delta = 0;
    if (store == nullptr) return 0;
    CAttrBlock block(store);
    int32_t created = 0;
    // Create runs only when Locate finds no governing block. That leaves created at 0 for a block
    // that was already there, and the rollback and the sum below both rely on it.
    if (block.Locate(pos) == 0 && block.Create(pos, created) == 0) return 0;
    int32_t added = 0;
    // Null records choose the plain setter; SetAttrValue comes in this way.
    const int32_t result = records != nullptr ? block.SetValueWithAttrs(key, n, values, records, added)
                                              : block.SetValue(key, n, values, added);
    if (result == 0) {
        int32_t removed = 0;
        // Only a block made by this call is removed. One that was there before stays, even though
        // setting its key failed.
        if (created != 0) static_cast<void>(block.Delete(removed));  // rollback of the block just made
        return 0;
    }
    // Covers both steps: with created 6 and added 3 the caller gets 9; with a block already in
    // place it gets just the 3.
    delta = created + added;
    return 1;
}

// Compares two blocks chunk by chunk. The caller must have checked that the lengths are equal,
// because only a's length bounds the loop. Two empty blocks count as the same.
bool SameBlockContents(CTextStore& store, const CAttrBlock& a, const CAttrBlock& b) {
    char16_t unitsA[kCompareChunk];
    char16_t unitsB[kCompareChunk];
    CTextAttrRecord recordsA[kCompareChunk];
    CTextAttrRecord recordsB[kCompareChunk];
    for (int32_t offset = 0; offset < a.Length(); offset += kCompareChunk) {
        // The last chunk may be shorter: a length of 70 is read as 32, 32 and 6.
        const int32_t n = std::min(kCompareChunk, a.Length() - offset);
        // A short read from either block counts as a difference, so stale buffer contents are
        // never compared.
        if (store.GetCharsAndAttrs(a.Position() + offset, n, unitsA, recordsA) != n ||
            store.GetCharsAndAttrs(b.Position() + offset, n, unitsB, recordsB) != n) {
            return false;
        }
        for (int32_t i = 0; i < n; ++i) {
            if (unitsA[i] != unitsB[i] || !(recordsA[i] == recordsB[i])) return false;
        }
    }
    return true;
}

}  // namespace

int32_t CStoreTextAccessor::GetAttrValueWithAttrs(int32_t pos, uint16_t key, char16_t* units,
                                                  CTextAttrRecord* records, int32_t capacity, int32_t& count) {
    if (GetTextStore() == nullptr || capacity <= 0) return 0;
    CAttrBlock block(GetTextStore());
    // No governing block gives 0 here, and count is not written on this path; use it only after a
    // 1.
    if (block.Locate(pos) == 0) return 0;
    return block.GetValueWithAttrs(key, units, records, capacity, count);
}

int32_t CStoreTextAccessor::GetAttrValue(int32_t pos, uint16_t key, char16_t* units, int32_t capacity,
                                         int32_t& count) {
    // Null records ask for the units alone, so GetValueWithAttrs has to go on accepting null
    // there.
    return GetAttrValueWithAttrs(pos, key, units, nullptr, capacity, count);
}

int32_t CStoreTextAccessor::SetAttrValueWithAttrs(int32_t pos, uint16_t key, int32_t n, const char16_t* units,
                                                  const CTextAttrRecord* records, int32_t& delta) {
    return SetGoverningValue(GetTextStore(), pos, key, n, units, records, delta);
}

int32_t CStoreTextAccessor::SetAttrValue(int32_t pos, uint16_t key, int32_t n, const char16_t* values,
                                         int32_t& delta) {
    return SetGoverningValue(GetTextStore(), pos, key, n, values, nullptr, delta);
}

int32_t CStoreTextAccessor::RemoveAttrKey(int32_t pos, uint16_t key, int32_t& removed) {
    removed = 0;
    if (GetTextStore() == nullptr) return 0;
    CAttrBlock block(GetTextStore());
    // Without a block the key is already absent, so the request counts as done: 1 with removed 0.
    // A missing store, in contrast, gives 0.
    return block.Locate(pos) == 0 ? 1 : block.RemoveKey(key, removed);
}

int32_t CStoreTextAccessor::DeleteAttrBlock(int32_t pos, int32_t& length) {
    length = 0;
    if (GetTextStore() == nullptr) return 0;
    CAttrBlock block(GetTextStore());
    // As in RemoveAttrKey, nothing to delete is a success with length 0.
    return block.Locate(pos) == 0 ? 1 : block.Delete(length);
}

int32_t CStoreTextAccessor::CopyAttrBlock(int32_t source, int32_t target, int32_t& copied, bool dropKey144,
                                          bool duplicateKey32) {
    copied = 0;
    if (GetTextStore() == nullptr) return 0;
    CAttrBlock block(GetTextStore());
    if (block.Locate(source) == 0) return 1;
    // From here on the copy exists and copied tells its size; the frame step below cannot turn the
    // result into a failure.
    if (block.CopyBlockTo(target, copied, dropKey144) == 0) return 0;
    if (!duplicateKey32) return 1;
    // The copy's frame key repeats its first point.
    CAttrBlock copy(GetTextStore());
    char16_t frame[4] = {};
    int32_t count = 0;
    int32_t delta = 0;
    // The rewrite needs exactly four values. A copy without the frame key, or with fewer values,
    // is left as it was copied.
    if (copy.Attach(target) != 0 && copy.GetValue(kFrameKey, frame, 4, count) != 0 &&
        count == 4) {
        // For example 10, 20, 300, 400 becomes 10, 20, 10, 20.
        frame[2] = frame[0];
        frame[3] = frame[1];
        static_cast<void>(copy.SetValue(kFrameKey, 4, frame, delta));  // four values over four: overwritten in place
    }
    return 1;
}

int32_t CStoreTextAccessor::SameAttrBlocks(int32_t posA, int32_t posB) {
    if (GetTextStore() == nullptr) return 0;
    CAttrBlock a(GetTextStore());
    CAttrBlock b(GetTextStore());
    const bool hasA = a.Locate(posA) != 0;
    const bool hasB = b.Locate(posB) != 0;
    // Two missing blocks are equal; one missing block against a present one is not.
    if (!hasA || !hasB) return hasA == hasB ? 1 : 0;
    // Must come before SameBlockContents, which walks only the length of the first block.
    if (a.Length() != b.Length()) return 0;
    return SameBlockContents(*GetTextStore(), a, b) ? 1 : 0;
}

int32_t CStoreTextAccessor::InsertMarkerField(int32_t pos, int32_t value, int32_t& length, bool variant) {
    length = 0;
    CFieldItem field(GetTextStore());
    const auto data32 = static_cast<uint32_t>(value);
    // The value is split low half first: 0x00012345 is stored as 0x2345, 0x0001. The cast to
    // unsigned above keeps the bit pattern of negative values, so -1 gives 0xFFFF twice.
    const char16_t data[2] = {plat::LowHalf(data32), plat::HighHalf(data32)};
    int32_t itemLength = 0;
    if (field.Create(pos, kMarkerKind,
                     variant ? kMarkerVariantFlags : kMarkerFlags,
                     0xFFFF, 2, data, nullptr, itemLength) == 0) {
        return 0;
    }
    int32_t paramLength = 0;
    // The second of two steps; a marker counts as inserted only when it also has this parameter.
    if (field.SetParam(kMarkerParamKey, kMarkerParamFlags, 1,
                       &kMarkerParamText, nullptr, paramLength) == 0) {
        int32_t removed = 0;
        static_cast<void>(field.Delete(removed));  // rollback of the item just made
        return 0;
    }
    // The parameter adds to the item's own length, so callers that shift positions need the sum of
    // both.
    length = itemLength + paramLength;
    return 1;
}

int32_t CStoreTextAccessor::FindMarkerField(int32_t pos, int32_t end, int32_t value, int32_t& found) {
    CFieldItem field(GetTextStore());
    // The last argument is 1 for the first search, so a field at pos itself is found, and 0
    // afterwards, so the search moves past the current hit. With 1 in both places a field with
    // another value would be found again without end.
    for (int32_t hit = field.FindNextOfKind(pos, end, kMarkerKind, 1); hit != 0;
         hit = field.FindNextOfKind(field.Position(), end, kMarkerKind, 0)) {
        // A hit exactly at end still counts; one beyond it ends the search. With end -1 there is
        // no limit.
        if (end != -1 && field.Position() > end) return 0;
        if (CFieldItem::ReadFieldDataInt(GetTextStore(), field.Position()) == value) {
            found = field.Position();
            return 1;
        }
    }
    return 0;
}

int32_t CStoreTextAccessor::DeleteMarkerField(int32_t pos, int32_t& length) {
    length = 0;
    CFieldItem field(GetTextStore());
    // The kind test keeps this call from deleting a field of another kind that happens to be at
    // pos.
    if (field.Open(pos) == 0 || field.Kind() != kMarkerKind) return 0;
    return field.Delete(length);
}

int32_t CStoreTextAccessor::GetCode32Header(int32_t pos, Code32Header& header) {
    CCode32Item item(GetTextStore());
    // The item is opened anew on each call, so no position is kept between calls; 0 when Open
    // fails at pos.
    return item.Open(pos) != 0 ? item.GetHeader(header) : 0;
}

int32_t CStoreTextAccessor::ReadCode32Payload(int32_t pos, int32_t offset, int32_t n, char16_t* buffer) {
    CCode32Item item(GetTextStore());
    return item.Open(pos) != 0 ? item.ReadPayload(offset, n, buffer) : 0;
}

int32_t CStoreTextAccessor::InsertCode32(int32_t pos, uint16_t firstWord, uint32_t value, uint16_t secondWord,
                                         const char16_t* payload, int32_t n, int32_t& length) {
    CCode32Item item(GetTextStore());
    // No Open first, unlike the other code-32 calls, because the item does not exist yet.
    return item.Insert(pos, firstWord, value, secondWord, payload, n, length);
}

int32_t CStoreTextAccessor::DeleteCode32(int32_t pos, int32_t& length) {
    CCode32Item item(GetTextStore());
    return item.Open(pos) != 0 ? item.Delete(length) : 0;
}

}  // namespace vlk
