#pragma once
// The data of a memo field (kind 70): a kind name of at most 15 units and a value of any bytes,
// kept in the field item's data units, and the encoding of those units.
//
// Data units: 0 is 1; 1-16 the kind name, NUL-terminated; 17-18 the value's byte count, low
// word first; the bytes from unit 19 on, two a unit, the lower byte first. A block holds
// (byte count / 2) + 20 units and may be longer than its value needs (a shorter value written
// over a longer one keeps the block).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

struct CMemoFieldSettings {
    std::u16string caption;   // the result text the document shows
    std::u16string kindName;  // at most kMaxKindNameUnits units
    std::vector<uint8_t> value;
};

namespace memo_data {

inline constexpr uint16_t kFieldKind = 70;
inline constexpr uint32_t kFieldAttributes = 0x100407;
inline constexpr size_t kMaxKindNameUnits = 15;
inline constexpr size_t kKindNameUnit = 1;
inline constexpr size_t kByteCountUnit = 17;
inline constexpr size_t kValueUnit = 19;
// The largest value a block can carry: its units must fit one field item.
inline constexpr uint32_t kMaxValueBytes = 0x7FFFFF00;

// The units of a block for a value of byteCount bytes.
constexpr size_t BlockUnits(uint32_t byteCount) { return byteCount / 2 + 20; }

// The block for the kind name (cut to kMaxKindNameUnits) and the value, at least minUnits long
// (units behind the value 0). False when the value is too long for a field.
[[nodiscard]] bool Encode(std::u16string_view kindName, std::span<const uint8_t> value, size_t minUnits,
                          std::vector<char16_t>& units);

// The kind name and the value of a stored block. False when the block is shorter than its
// frame, its first unit is not 1, or its byte count claims more bytes than its units hold.
[[nodiscard]] bool Decode(std::span<const char16_t> units, std::u16string& kindName, std::vector<uint8_t>& value);

}  // namespace memo_data
}  // namespace vlk
