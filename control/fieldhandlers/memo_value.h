#pragma once
// The bytes a memo field keeps for an automation value: one type byte (the value's type code)
// and the value, little-endian. Integers of every width (and booleans) keep 4 bytes, strings
// their UTF-16 units, and the empty value no bytes at all. Other kinds of value (numbers with
// a fraction, dates, objects, arrays, byte blocks) are not kept: the caller refuses them.

#include <cstdint>
#include <span>
#include <vector>

namespace kelto {
class CMacroValue;
}

namespace vlk::memo_value {

// False (bytes cleared) for a kind of value that a memo field does not keep.
[[nodiscard]] bool Serialize(const kelto::CMacroValue& value, std::vector<uint8_t>& bytes);
// The value kept in the bytes, of the type it was kept with (no bytes: the empty value). False
// (value left empty) for a type byte Serialize never writes or a length that does not suit it.
[[nodiscard]] bool Deserialize(std::span<const uint8_t> bytes, kelto::CMacroValue& value);

}  // namespace vlk::memo_value
