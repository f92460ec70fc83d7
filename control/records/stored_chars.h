#pragma once
// One character of stored text to one UTF-16 unit and back. Stored text is code page 932 with
// escapes of its own: 0xFE and a letter for the control codes, the three-byte escape 0x1C p c
// (p below 0x40 marks a half-width escape) and the two-byte codes led by 0xFD; 31 symbols are
// always written as escapes into the user-defined area, except three that the maker's mark
// fonts keep. The per-font conversions are the text library's (platform/text/stored_char.h);
// this layer applies the stored format's own rules over them. Bytes come from files: every
// function reads only the bytes it is given.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/text/font_description.h"
#include "platform/text/stored_char.h"

namespace vlk {

// Classes of a decoded character: 0 plain; the others stand for a character that needs a font
// of its own (a selector byte 1-255 that the text library reports for a single byte or escape).
namespace stored_char_class {
inline constexpr int32_t kPlain = 0;
inline constexpr int32_t kHalfWidthEscape = -1;  // 0x1C '"' c
inline constexpr int32_t kMalformedDouble = -2;  // a double byte whose trail byte is out of range
inline constexpr int32_t kSpecial = -3;          // before the text library names its selector
}  // namespace stored_char_class

inline constexpr uint8_t kStoredEscapeLead = 0x1C;
inline constexpr uint8_t kStoredControlLead = 0xFE;
// The three-byte attribute codes before a character: its font word, its size code (u16 each).
inline constexpr uint8_t kStoredFontCode = 0x11;
inline constexpr uint8_t kStoredSizeCode = 0x12;
inline constexpr size_t kStoredAttributeCodeBytes = 3;

// The bytes of one stored character.
struct StoredChar {
    std::array<uint8_t, plat::kMaxStoredCharBytes> bytes{};
    size_t count = 0;

    std::span<const uint8_t> View() const { return std::span<const uint8_t>(bytes.data(), count); }
};

struct DecodedStoredChar {
    char16_t unit = u' ';
    int32_t charClass = stored_char_class::kPlain;
};

// The byte length of a stored character by its first byte: 1 for the tab, 3 for 0x1C, 2 for
// 0xFD, 0xFE and a code page 932 lead byte, else 1.
size_t StoredCharLength(uint8_t first);

// One stored character (its bytes, as StoredCharLength measures them) under the font of its
// context (none: null). A character the text library cannot convert is a plain space.
DecodedStoredChar DecodeStoredChar(std::span<const uint8_t> bytes, const plat::FontDescription* font);

// The characters up to the first 0 byte or the end of bytes; every character that is not of
// class 0 becomes a space, and a character cut short by the end is dropped.
std::u16string DecodeStoredString(std::span<const uint8_t> bytes);

// The stored form of a unit in a font (none: null): at most four bytes. A unit the text
// library cannot write becomes a full-width space when it is double-width in the font, else a
// space. When copy is given it receives the bytes before the symbol escapes replace them.
StoredChar EncodeStoredChar(char16_t unit, const plat::FontDescription* font, StoredChar* copy = nullptr);

// Whether a stored character is written with a font code before it: a single byte below 0x80
// other than the space, or 0xA5; a three-byte escape whose second byte is ' ', '.' or '/'.
bool NeedsFontCode(std::span<const uint8_t> bytes);

// Whether a stored character fills a full-width cell: an escape whose second byte is 0x40 or
// above, a first byte 0x80-0x9F or from 0xE0, or no bytes at all.
bool IsStoredCharDoubleWidth(std::span<const uint8_t> bytes);

// The full-width double byte (high byte first) of a single code page 932 byte; nullopt when the
// byte has none.
std::optional<std::array<uint8_t, 2>> FullWidthOfStoredByte(uint8_t byte);

}  // namespace vlk
