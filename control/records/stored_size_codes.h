#pragma once
// Size codes of stored text: the 16-bit code after byte 0x12 that sets the size or the width and
// height ratios of the characters that follow, converted to and from a character's attribute
// record. Point form (bit 15 set): bits 0-11 the size in tenths of a point, bit 14 character
// adjustment off. Ratio form: bits 0-3 the width code and bits 4-7 the height code (1 = 50 %,
// 2 = 200 %, anything else 100 %), bit 8 the record's base-position setting 3 (for characters
// below 100 % both ways), bit 9 both ratios at two thirds of the coded value.

#include <cstddef>
#include <cstdint>
#include <span>

#include "control/records/stored_chars.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

inline constexpr uint16_t kSizeCodePointForm = 0x8000;
inline constexpr uint16_t kSizeCodeAdjustmentOff = 0x4000;
inline constexpr uint16_t kSizeCodeLowSetting = 0x0100;
inline constexpr uint16_t kSizeCodeTwoThirds = 0x0200;

// The fields of a size code.
struct SizeCodeParts {
    uint8_t pointForm = 0;      // 1 point form, 0 ratio form
    uint8_t adjustmentOff = 0;  // point form: bit 14
    uint8_t twoThirds = 0;      // ratio form: bit 9
    uint8_t lowSetting = 0;     // ratio form: bit 8
    uint16_t widthCode = 0;     // ratio form: bits 0-3
    uint16_t value = 0;         // point form: bits 0-11; ratio form: the height code, bits 4-7
};

// A stored point size (tenths of a point) in the record's size units: points x 5 / 2, plus 1
// when points is odd and points x 720 mod 1016 is above 511.
int64_t SizeOfStoredPoints(int64_t points);
// A record's size as a stored point size, rounded through the tenths of a point.
int64_t StoredPointsOfSize(int64_t size);

SizeCodeParts DecodeSizeCode(uint16_t code);
// The same, with a ratio form keeping only bits 0-1 in the value (paragraph attribute 13).
SizeCodeParts DecodeSizeCode2(uint16_t code);
// The little-endian code at bytes: 2, or 0 with parts untouched when fewer than 2 bytes.
[[nodiscard]] size_t ParseSizeCode(std::span<const uint8_t> bytes, SizeCodeParts& parts);

// Load: sets the record's size and adjustment (point form; on the line grid the size is rounded
// to the grid's units) or its ratios and base-position setting (ratio form).
void ApplySizeCode(uint16_t code, CTextAttrRecord& record, bool onGrid);

// Save: the code of a character's record. A record with a size gives the point form, the size
// scaled by the width ratio and held to 71..3528. Otherwise the ratio form; a widening code turns
// a single-byte character into its full-width double byte. character null: a character without
// bytes (counted as full width).
uint16_t SizeCodeOf(const CTextAttrRecord& record, StoredChar* character);

}  // namespace vlk
