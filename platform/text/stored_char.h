#pragma once
// Characters of stored text: code page 932 bytes with escapes of their own, converted one
// character at a time to and from UTF-16 for a font. The bytes come from files: every length
// is checked and a byte sequence that is no character gives no unit.
//
// Beyond code page 932: a font of the symbol character set keeps its single bytes as the units
// U+F020-U+F0FF; the escape 0x1C '"' c is the half-width external character c (U+E800 + c);
// the escape 0x1C '.' c is the ASCII character c (the form ASCII takes in a symbol font); the escape 0x1C p c with p from 0x40 is the
// double-byte character p c; 0xFD c is the character c of the line-code range (U+E900 + c).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/text/font_description.h"

namespace plat {

inline constexpr size_t kMaxStoredCharBytes = 4;
inline constexpr uint8_t kSymbolCharSet = 2;

// A double-byte character (lead byte, trail byte): code page 932 or the line-code range.
std::optional<char16_t> DecodeStoredDoubleByte(uint8_t lead, uint8_t trail);

struct SpecialStoredChar {
    char16_t unit = 0;
    uint8_t fontSelector = 0;  // 0: the character keeps the font of its context
};

// A single byte, a double byte (a malformed one gives the substitute mark U+3013) or a
// three-byte escape, under the font of its context (none: null); no unit for bytes that name
// nothing.
std::optional<SpecialStoredChar> DecodeSpecialStoredChar(std::span<const uint8_t> bytes, const FontDescription* font);

// The stored bytes of one unit for a font (none: null): the count written, 0 when the unit has
// no stored form (control units other than the tab, units outside code page 932).
size_t EncodeStoredUnit(char16_t unit, const FontDescription* font, std::span<uint8_t, kMaxStoredCharBytes> out);

// Whether the unit fills a whole character cell in the font.
bool IsDoubleWidthUnit(char16_t unit, const FontDescription* font);

}  // namespace plat
