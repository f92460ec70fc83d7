#pragma once
// The short texts of the number formats in the settings stream: a text field of code page 932
// bytes and a parallel kind field of the same width, both zero-filled, in which every byte of a
// number placeholder has kind 16 (any non-zero kind reads as 16). At most width - 1 text bytes
// are kept, so the text field always ends with a zero.
//
// In memory a text is a list of pieces: a literal character, a placeholder (its unit the number
// style 1-12, stored as that style's sample character; any other code as a space) or, in the
// numbering formats, a reference to the number of another level (stored as "%" and the level's
// digits). The text form that the format parsers take writes them as "\%"-escaped literals,
// "%" and the sample character, and "%{n}".

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vlk {

inline constexpr uint8_t kStoredPlaceholderKind = 16;
inline constexpr size_t kShortTextUnits = 51;

struct ShortTextPiece {
    enum class Kind : uint8_t { kLiteral, kPlaceholder, kLevelReference };
    Kind kind = Kind::kLiteral;
    char16_t unit = 0;      // the character, or the style code of a placeholder
    std::u16string digits;  // a level reference's digits
};

struct ShortTextFields {
    std::vector<uint8_t> text;
    std::vector<uint8_t> kinds;
};

// The fields of width `width` for the pieces. Text longer than width - 1 bytes is cut after
// whole characters; when that would lose the last placeholder, characters go from the front
// instead until the text up to the placeholder fits, and those after it are lost.
ShortTextFields EncodeShortText(std::span<const ShortTextPiece> pieces, size_t width);

// The pieces of a text field and its kind field (of the same width): up to the first zero byte,
// the end of the fields or 51 units. A character with no UTF-16 form becomes U+3000 (two bytes)
// or a space (one byte).
std::vector<ShortTextPiece> DecodeShortText(std::span<const uint8_t> text, std::span<const uint8_t> kinds);

// The text form of the pieces for the format parsers.
std::u16string ShortTextFormText(std::span<const ShortTextPiece> pieces);

}  // namespace vlk
