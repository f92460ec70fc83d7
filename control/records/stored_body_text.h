#pragma once
// The 8-bit strings inside stored item bodies (names, link strings, readings): code page 932 up
// to the first NUL.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vlk {

// The text up to the first NUL (or the end of bytes) in UTF-16, invalid bytes replaced; at
// most maxUnits units.
std::u16string StoredBodyText(std::span<const uint8_t> bytes, size_t maxUnits);

}  // namespace vlk
