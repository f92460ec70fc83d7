#pragma once
// XVLCONVERTSTRING: a text's single decimal digits turned into kanji numerals and back, one
// character for one character (no place values are made or read), and the width conversions by
// character class (conversion_char_classes.h) whose rules the mode's high bits enable.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The conversions of the mode's low word.
namespace number_string_mode {
inline constexpr int32_t kAsciiToKanji = 1;
inline constexpr int32_t kFullWidthToKanji = 2;
inline constexpr int32_t kDigitsToKanji = 3;      // ASCII and full-width
inline constexpr int32_t kKanjiToAscii = 4;
inline constexpr int32_t kKanjiToFullWidth = 5;
inline constexpr int32_t kHalfWidthByClass = 6;
inline constexpr int32_t kFullWidthByClass = 7;
}  // namespace number_string_mode

// The text converted by the mode's low word; the empty text for 0 and for a mode above 7.
// Modes 6 (to half width) and 7 (to full width) take the rules of these high bits:
//   0x10000  digits                 0x80000   spaces and signs (the kana signs among them)
//   0x20000  hiragana (mode 6 only: to half-width katakana)
//   0x40000  katakana (a half-width katakana and its sound mark become one)
//   0x100000 Latin letters
// A character no enabled rule takes stays as it is.
std::u16string ConvertNumberString(std::u16string_view text, int32_t mode);

// XVLCONVERTSTRING(text, mode) -> {the converted text, status}: status 0, or -1 (and the empty
// text) when the work memory for the text cannot be had.
void ConvertStringProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
