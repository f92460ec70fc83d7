#pragma once
// Units of the compact settings records: lengths in 1/40 mm (signed 16-bit) against 1/100 mm in
// memory, character sizes with their rounding rules, size percentages and the 3-bit colour
// codes. Integer arithmetic, truncating toward zero, wide enough for any stored value.

#include <cstdint>

namespace vlk::settings_records {

// Record to memory: value x 5 / 2.
int32_t LengthFromRecord(int32_t value);
// Memory to record: value x 2 / 5, held to the 16-bit range.
int16_t LengthToRecord(int64_t value);

// A character size from a record (1/40 mm) to 1/100 mm: value x 5 / 2, plus 1 when the value
// is odd and (value x 720) mod 1016 is above 511.
int32_t SizeFromRecord(int32_t value);
// A character size (1/100 mm) for a record, rounded to tenths of a point first:
// ((size x 72 + 127) / 254 x 127 + 45) / 90, held to the 16-bit range.
int16_t SizeToRecord(int64_t size);
// A size scaled by a percentage (100 = unscaled): size x percent x 10 / 1000.
int32_t ScaleByPercent(int32_t size, int32_t percent);

// The colour (stored form, blue in the high byte) of a 3-bit code: 1 blue, 2 red, 3 magenta,
// 4 green, 5 cyan, 6 yellow; 0, 7 and anything else black.
uint32_t ColourOfCode(uint32_t code);
// The code of a colour by its top bit of each component; white and black give 0.
uint8_t CodeOfColour(uint32_t colour);

// The value held to [low, high].
int32_t Clamp32(int64_t value, int32_t low, int32_t high);

}  // namespace vlk::settings_records
