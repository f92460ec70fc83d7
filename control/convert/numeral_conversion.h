#pragma once
// Digits to kanji numerals and back, and characters between their half-width and full-width
// forms by character groups: how the vertical texts of a postcard are made upright.

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {

// The flags of ConvertNumerals: the low word chooses the conversions, the high word the
// character groups of the width conversion.
namespace numeral_flags {
inline constexpr uint32_t kAsciiToKanji = 0x1;         // "0"-"9" to "〇"-"九"
inline constexpr uint32_t kFullDigitsToKanji = 0x2;    // "０"-"９" to "〇"-"九"
inline constexpr uint32_t kKanjiToAscii = 0x4;         // "〇"-"九" to "0"-"9"
inline constexpr uint32_t kKanjiToFullDigits = 0x8;    // "〇"-"九" to "０"-"９"
inline constexpr uint32_t kToHalfWidth = 0x10;         // the chosen groups to half width
inline constexpr uint32_t kToFullWidth = 0x20;         // the chosen groups to full width
inline constexpr uint32_t kGroupAlphanumeric = 0x10000;  // Latin letters and digits
inline constexpr uint32_t kGroupVoicedKana = 0x20000;    // to half width only: a voiced kana as kana and mark
inline constexpr uint32_t kGroupKana = 0x40000;          // katakana and the sound marks
inline constexpr uint32_t kGroupSymbols = 0x80000;       // the ASCII signs and their full-width forms
inline constexpr uint32_t kGroupSpaces = 0x100000;       // space and the Japanese punctuation of half-width kana
// Every half-width group to full width, and then full-width digits to kanji numerals: the two
// conversions of a postcard's vertical texts.
inline constexpr uint32_t kVerticalFullWidth = 0x1D0020;
inline constexpr uint32_t kVerticalNumerals = 0x10002;
}  // namespace numeral_flags

// The codes of ConvertNumerals.
inline constexpr int32_t kNumeralsDone = 0;
inline constexpr int32_t kNumeralsContradictory = 253;  // 0x4 with 0x8, 0x10 with 0x20, 0x1/0x2 with 0x4/0x8
inline constexpr int32_t kNumeralsNoMemory = 255;       // the working copy could not be had

// The units a chunk of the conversion holds; one more when the next unit is a sound mark, so
// that a half-width kana keeps its mark.
inline constexpr size_t kNumeralChunkUnits = 255;

// Writes the converted source into result (which may be the source's own string): the digit
// conversions first, then the width conversion, chunk by chunk. On a refusal the result is empty.
[[nodiscard]] int32_t ConvertNumerals(std::u16string_view source, std::u16string& result, uint32_t flags);

// The modes of ConvertCharWidth.
namespace char_width_mode {
inline constexpr uint32_t kFullWidth = 4;
inline constexpr uint32_t kHalfWidth = 8;
inline constexpr uint32_t kHalfWidthKana = 16;
}  // namespace char_width_mode

// One unit in the other width (mode 4 full width, 8 and 16 half width): the converted unit, the
// unit itself when it has no form of that width, or 0 when its form is not exactly one unit or
// the mode is unknown.
[[nodiscard]] char16_t ConvertCharWidth(char16_t unit, uint32_t mode);

}  // namespace vlk
