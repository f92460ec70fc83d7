#pragma once
// Whole style-record sections of tags this version does not know, kept in the order in which
// they were read so that they are written back unchanged when the record is encoded again.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vlk {

struct CStyleBlob {
    uint16_t tag = 0;
    std::vector<uint8_t> bytes;  // the payload; its length is bytes.size()
};

class CStyleBlobList {
public:
    // Appends a copy of payload as a section with tag and reports its length.
    // engine_result::kOk; kNoMemory, or kOtherFailure for a payload longer than a section's
    // 16-bit length can count, with nothing added.
    [[nodiscard]] int32_t AddSection(uint16_t tag, std::span<const uint8_t> payload, uint16_t& outLength);

    // Writes every section in order as tag and length (16-bit big-endian) and payload at the
    // start of destination; outTotal is the sum of 4 + length over them.
    // engine_result::kOk, or kOtherFailure with nothing written when destination is too small.
    [[nodiscard]] int32_t WriteAll(std::span<uint8_t> destination, size_t& outTotal) const;

    void Clear();

private:
    std::vector<CStyleBlob> items_;  // in the order retained; tags may repeat
};

}  // namespace vlk
