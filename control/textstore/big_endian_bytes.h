#pragma once
// Numbers in byte buffers, most significant byte first: the byte order of the document's own
// streams.

#include <cstddef>
#include <cstdint>

namespace vlk {

template <class Value>
constexpr Value LoadBigEndian(const uint8_t* bytes) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < sizeof(Value); ++i) value = (value << 8) | bytes[i];
    return static_cast<Value>(value);
}

template <class Value>
constexpr void StoreBigEndian(uint8_t* bytes, Value value) {
    for (std::size_t i = 0; i < sizeof(Value); ++i) {
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * (sizeof(Value) - 1 - i)));
    }
}

// A four-letter tag as the 32-bit value whose big-endian bytes read as the letters.
constexpr uint32_t FourCharTag(const char (&letters)[5]) {
    return (uint32_t{static_cast<uint8_t>(letters[0])} << 24) | (uint32_t{static_cast<uint8_t>(letters[1])} << 16) |
           (uint32_t{static_cast<uint8_t>(letters[2])} << 8) | uint32_t{static_cast<uint8_t>(letters[3])};
}

// The version word that follows every tag: "V.01".
inline constexpr uint32_t kStreamVersionTag = FourCharTag("V.01");

}  // namespace vlk
