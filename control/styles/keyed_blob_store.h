#pragma once
// The retained tails of known style-record sections: bytes that follow the fields this
// version reads, kept one byte string per 16-bit section tag so that they are written back
// when the record is encoded again.

#include <cstdint>
#include <span>
#include <vector>

namespace vlk {

struct CKeyedBlob {
    uint16_t key = 0;
    std::vector<uint8_t> bytes;  // the retained length is bytes.size()
};

class CKeyedBlobStore {
public:
    // The entry of key, or null; valid until the next Set or Clear.
    [[nodiscard]] const CKeyedBlob* Find(uint16_t key) const;

    // Keeps a copy of bytes under key, replacing what the key held, and reports its length.
    // engine_result::kOk, or kNoMemory with the store unchanged.
    [[nodiscard]] int32_t Set(uint16_t key, std::span<const uint8_t> bytes, uint32_t& outLength);

    // Copies the bytes of key to the start of destination and reports their length; a key
    // without an entry copies nothing and reports 0. engine_result::kOk, or kOtherFailure with
    // nothing copied when destination is too small for them.
    [[nodiscard]] int32_t Get(uint16_t key, std::span<uint8_t> destination, uint32_t& outLength) const;

    // The length kept under key; 0 when there is no entry.
    uint32_t GetLength(uint16_t key) const;

    void Clear();

private:
    [[nodiscard]] CKeyedBlob* FindEntry(uint16_t key);

    std::vector<CKeyedBlob> entries_;  // in order of creation, one per key
};

}  // namespace vlk
