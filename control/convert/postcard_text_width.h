#pragma once
// The width of a postcard text in character places: a half-width character fills half a place,
// every other character a whole one.

#include <cstddef>
#include <string_view>

namespace vlk {

// Half-width characters: ASCII and the half-width katakana with their punctuation (the
// characters code page 932 writes with one byte).
[[nodiscard]] bool IsHalfWidthPlace(char16_t unit);

// The width in half places (a half-width character 1, every other character 2; a surrogate pair
// is one character), so that the width in places is this value / 2 without rounding.
[[nodiscard]] size_t TextWidthHalfPlaces(std::u16string_view text);

}  // namespace vlk
