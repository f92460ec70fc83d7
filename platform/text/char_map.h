#pragma once
// Character mappings of UTF-16 text, selected by flags: upper case, lower case, and full width
// (which joins a half-width katakana with a following sound mark, so the length may shrink).

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

namespace char_map {
inline constexpr uint32_t kUpper = 1;      // a-z and full-width a-z to upper case
inline constexpr uint32_t kLower = 2;      // A-Z and full-width A-Z to lower case
inline constexpr uint32_t kFullWidth = 4;  // ASCII and half-width katakana to full width
}  // namespace char_map

// The mapped copy of `text`; flags apply in the order full width, upper, lower.
std::u16string MapChars(std::u16string_view text, uint32_t flags);

// The half-width form of one character, the reverse of the full-width mapping: full-width ASCII
// and the ideographic space give ASCII, katakana and the Japanese punctuation of half-width
// katakana give half-width katakana, and a voiced or semi-voiced katakana gives its kana
// followed by the sound mark U+FF9E or U+FF9F. Any other character stays as it is. The units
// written to `out` (1 or 2).
size_t HalfWidthOf(char16_t c, char16_t (&out)[2]);

}  // namespace plat
