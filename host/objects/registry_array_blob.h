#pragma once
// Arrays kept in one binary registry value: an array of longs 0-255 at 0, 1, ... is stored as
// its bytes; any other array of longs, numbers with a fraction, empty values, strings and such
// arrays (keys integers or names, up to 8 deep) as a blob that begins with a 4-byte mark, each
// key and value tagged. A binary value reads back as the array of its blob when it is a whole,
// well-formed one, else as its bytes.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"

namespace khost {

// The blob of an array; nothing when it holds a value of another kind or nests too deep.
std::optional<std::vector<uint8_t>> EncodeArrayBlob(const kelto::MacroArray& array);
// The array of a blob into `out` (made an array); false, with `out` left as it was, for bytes
// that are no whole blob.
bool DecodeArrayBlob(const std::vector<uint8_t>& bytes, kelto::CMacroValue& out);

}  // namespace khost
