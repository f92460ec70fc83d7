#pragma once
// Attribute words of stored text: the 32-bit word beside every stored byte that carries a
// character's bold, italic, reverse and open-face switches, rotation, line kinds, two colours as
// 3-bit indexes and its pattern, converted to and from the character's attribute record.
//
// Bits: 4 bold, 5 reverse, 6 italic, 7 open face; 8-9 rotation in quarter turns; 12 says bits
// 24-27 are a border kind (else an underline kind); 16-18 character colour, 19-21 decoration
// colour; 22-23 3 upper line, 1 or 2 strike-through; 24-27 a line kind; 28-30 pattern.

#include <cstdint>
#include <span>

#include "control/textstore/text_attr_record.h"

namespace vlk {

namespace attr_word {
inline constexpr uint32_t kBold = 1u << 4;
inline constexpr uint32_t kReverse = 1u << 5;
inline constexpr uint32_t kItalic = 1u << 6;
inline constexpr uint32_t kOpenFace = 1u << 7;
inline constexpr uint32_t kRotationShift = 8;
inline constexpr uint32_t kBorderKind = 1u << 12;
// Words with either of these bits are not character attributes (the phrase reader skips them).
inline constexpr uint32_t kNotAttributes = (1u << 15) | (1u << 31);
inline constexpr uint32_t kCharColorShift = 16;
inline constexpr uint32_t kDecoColorShift = 19;
inline constexpr uint32_t kStrikeThrough = 1u << 22;
inline constexpr uint32_t kUpperLine = (1u << 22) | (1u << 23);
inline constexpr uint32_t kLineKindShift = 24;
inline constexpr uint32_t kPatternShift = 28;
}  // namespace attr_word

// The colour (0x00BBGGRR) of a 3-bit index: 1 yellow, 2 cyan, 3 green, 4 magenta, 5 red,
// 6 blue; 0 and 7 black.
uint32_t ColorOfIndex(uint32_t index);
// The index of a colour by the top bit of each of red, green and blue; white and black give 0.
uint32_t ColorToIndex(uint32_t color);

// Load: sets the record's fields that the word names. Rotation is taken only for a full-width
// character (or no bytes) whose width and height ratios are equal.
void ApplyAttributeWord(std::span<const uint8_t> bytes, uint32_t word, CTextAttrRecord& record);

// Save: the word of a record; bold and italic travel in the font, not here.
uint32_t AttributeWordOf(const CTextAttrRecord& record);
// The same with bold and italic when the record sets them on.
uint32_t AttributeWordWithStyles(const CTextAttrRecord& record);

}  // namespace vlk
