#pragma once
// The border part of a box frame's decoration and its 84-byte big-endian chunk body. Older
// writers stored the thirteen border lengths in tenths of today's unit and left the fine-unit
// flag 0; the reader brings such values to the fine unit.
// The fields are kept in the chunk's order and named by their offset in it. The automation
// decoration array numbers the same values differently (its elements 0-29, below); the mapping
// goes field by field, so the chunk keeps its layout whatever order the array uses.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vlk {

struct CFrameBorder {
    static constexpr size_t kChunkSize = 84;

    // The decoration array's elements 0-29 that the border holds: 0-12 the lengths.
    static constexpr size_t kElementCount = 30;
    static constexpr size_t kLengthElements = 13;
    using Elements = std::array<int32_t, kElementCount>;

    std::array<int32_t, 15> values{};  // the lengths; values[5] and values[6] are not lengths
    uint16_t backgroundPresent = 0;
    uint16_t word2 = 0;
    uint16_t word3 = 0;
    uint16_t value66 = 0;
    uint8_t byte68 = 0;
    uint8_t sides69 = 0;  // four side bits
    uint8_t fineUnit = 0;
    uint8_t byte71 = 0;
    uint16_t value72 = 0;
    uint8_t sides74 = 0;  // four side bits
    uint8_t byte75 = 0;
    int32_t value76 = 0;
    int32_t value80 = 0;
};

// Reads a chunk body into border; false, with border unchanged, unless it is exactly 84 bytes.
// With the fine-unit flag 0 the lengths are multiplied by 10 (kept within 32 bits) and the flag
// is set.
[[nodiscard]] bool ReadFrameBorder(std::span<const uint8_t> body, CFrameBorder& border);
// Appends the 84-byte chunk body of border.
void WriteFrameBorder(const CFrameBorder& border, std::vector<uint8_t>& out);

// The border's values as decoration array elements 0-29: the side bits as 0 or 1 each, the
// 16-bit and byte fields widened without sign.
CFrameBorder::Elements GetBorderElements(const CFrameBorder& border);
// Writes elements 0-29 into the border's fields, each cut to its field's width; the four side
// elements of a group are packed as (a << 3) | (b << 2) | (c << 1) | d of their low bytes,
// kept to the byte. The fields without an element are left alone.
void SetBorderElements(CFrameBorder& border, const CFrameBorder::Elements& elements);

}  // namespace vlk
