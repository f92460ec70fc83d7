#pragma once
// A footnote number format: at most 11 units, each a literal character or a number placeholder
// (its unit then holds the numbering style code), with optional per-character fonts. Its text
// form: "%" and a format character is a placeholder in that style, "\%" a literal "%", "\\" a
// literal backslash, every other unit itself.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "control/links/format_kind.h"

namespace vlk {

struct FootnoteFormat {
    static constexpr size_t kUnits = 11;
    static constexpr uint16_t kLiteral = format_kind::kLiteral;
    static constexpr uint16_t kPlaceholder = format_kind::kPlaceholder;
    static constexpr uint16_t kNoFont = 0xFFFF;

    std::array<char16_t, kUnits + 1> characters{};  // zero-terminated
    std::array<uint16_t, kUnits + 1> kinds{};
    uint16_t fontsPresent = 0;
    std::array<uint16_t, kUnits + 1> fonts = NoFonts();

    static constexpr std::array<uint16_t, kUnits + 1> NoFonts() {
        std::array<uint16_t, kUnits + 1> none{};
        none.fill(kNoFont);
        return none;
    }
    // Units before the terminating zero.
    size_t Length() const;
    bool HasPlaceholder() const;
    void ClearFonts() {
        fontsPresent = 0;
        fonts = NoFonts();
    }
    bool operator==(const FootnoteFormat&) const = default;
};

// Parses format text into format (characters and kinds; its fonts are left as they are). A
// format character outside the table of numbering styles stands for arabic digits; a lone "%"
// at the end is a literal "%". Returns 1 when the whole text was taken, 0 when a backslash
// stands before anything but "%" or a backslash (or at the end) or the text runs past 11
// units: what was parsed up to there is kept.
[[nodiscard]] int32_t ParseFootnoteFormat(std::u16string_view text, FootnoteFormat& format);

// The format as text: a placeholder as "%" and its format character (a style outside 1 .. 12 as
// the code itself), a literal "%" or backslash with a backslash before it.
std::u16string PrintFootnoteFormat(const FootnoteFormat& format);

}  // namespace vlk
