#pragma once
// Writes numbers as text in the numbering styles of number_style.h, and reads decimal digit
// strings back into numbers.

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {

// The text of value in style. limit is the caller's largest number (999 for footnotes and
// numbering, 32767 for page references); it bounds the arabic, full-width, kanji and formal
// styles, while the others have fixed ranges (circled and roman 1 .. 20, letters 1 .. 26,
// syllabary kana 1 .. 45, iroha kana 1 .. 48). A value out of range gives "=" (arabic,
// letters, kana) or "==" (the other styles) in place of the number. An unknown style gives
// no text for a value of 0 or more and "==" for a negative one.
std::u16string FormatNumber(int16_t value, uint16_t style, int16_t limit);

// The text of value in formal numerals (壱弐参, 拾百千萬): "〇" for 0, "==" outside
// 0 .. limit. FormatNumber uses it for both formal-numeral styles.
std::u16string FormatDaijiNumber(int16_t value, int16_t limit);

// The number that a string of at most 10 decimal digits stands for; a unit other than
// "0" .. "9" counts as the digit 0. Gives 0 for an empty text and -1 for a text longer than
// 10 units or a number beyond the 32-bit signed range.
[[nodiscard]] int32_t ParseDecimalDigits(std::u16string_view text);

}  // namespace vlk
