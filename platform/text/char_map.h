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

}  // namespace plat
