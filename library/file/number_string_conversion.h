#pragma once
// XVLCONVERTSTRING: a text's single decimal digits turned into kanji numerals and back, one
// character for one character (no place values are made or read). The width conversions by
// character class (modes 6 and 7) are not built.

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
inline constexpr int32_t kHalfWidthByClass = 6;   // not built
inline constexpr int32_t kFullWidthByClass = 7;   // not built
}  // namespace number_string_mode

// The text converted by the mode's low word; the empty text for 0 and for a mode above 7.
// Modes 6 and 7 raise the not-implemented error.
std::u16string ConvertNumberString(std::u16string_view text, int32_t mode);

// XVLCONVERTSTRING(text, mode) -> {the converted text, status}: status 0, or -1 (and the empty
// text) when the work memory for the text cannot be had.
void ConvertStringProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
