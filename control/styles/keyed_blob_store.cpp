/*
 * Holds byte blobs under 16-bit keys in a plain sequence that is searched from the front. Set
 * replaces the blob of a known key or appends a new entry, so a key occurs only once. Get copies a
 * blob into the caller's buffer, which GetLength helps to size.
 */
#include "control/styles/keyed_blob_store.h"

#include "control/core/shell/engine_result_codes.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace vlk {

// The pointer leads into entries_, so it should not be kept across a Set or a Clear.
const CKeyedBlob* CKeyedBlobStore::Find(uint16_t key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [key](const CKeyedBlob& entry) { return entry.key == key; });
    return it == entries_.end() ? nullptr : &*it;
}

CKeyedBlob* CKeyedBlobStore::FindEntry(uint16_t key) {
    return const_cast<CKeyedBlob*>(std::as_const(*this).Find(key));
}

int32_t CKeyedBlobStore::Set(uint16_t key, std::span<const uint8_t> bytes, uint32_t& outLength) {
    // Lengths are reported as uint32_t, so a longer blob is refused.
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        return engine_result::kOtherFailure;
    }
    try {
        // Copied before the store is changed: if memory runs out, the old blob and outLength stay
        // as they were.
        std::vector<uint8_t> copy(bytes.begin(), bytes.end());
        if (CKeyedBlob* entry = FindEntry(key)) {
            entry->bytes.swap(copy);
        } else {
            entries_.push_back(CKeyedBlob{key, std::move(copy)});
        }
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    outLength = static_cast<uint32_t>(bytes.size());
    return engine_result::kOk;
}

int32_t CKeyedBlobStore::Get(uint16_t key, std::span<uint8_t> destination,
                             uint32_t& outLength) const {
    const CKeyedBlob* entry = Find(key);
    if (entry == nullptr) {
        // An unknown key is not an error; it reads like an empty blob.
        outLength = 0;
        return engine_result::kOk;
    }
    if (entry->bytes.size() > destination.size()) {
        // Nothing is copied in part, and outLength is left unchanged here.
        return engine_result::kOtherFailure;
    }
    std::copy(entry->bytes.begin(), entry->bytes.end(), destination.begin());
    outLength = static_cast<uint32_t>(entry->bytes.size());
    return engine_result::kOk;
}

uint32_t CKeyedBlobStore::GetLength(uint16_t key) const {
    const CKeyedBlob* entry = Find(key);
    return entry == nullptr ? 0 : static_cast<uint32_t>(entry->bytes.size());
}

void CKeyedBlobStore::Clear() {
    entries_.clear();
}

}  // namespace vlk
