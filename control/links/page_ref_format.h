#pragma once
// The page-reference format: the format string as the document keeps it (literal characters,
// and at each number placeholder its number-style code), the escaped text form in which users
// and the registry give it ("P.%1参照": a percent sign and a style character is the number; a
// backslash makes a following percent sign or backslash literal), and the result text that a
// reference field shows: the anchor's page number written in the format, or, when the anchor is
// gone, one "=" for each byte of the sample text in code page 932.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "control/links/format_kind.h"

namespace vlk {

struct PageRefFormat {
    // Units of each array, the terminator included.
    static constexpr size_t kUnits = 50;
    static constexpr uint16_t kPlaceholder = format_kind::kPlaceholder;
    static constexpr uint16_t kLiteral = format_kind::kLiteral;
    static constexpr uint16_t kNoStyle = 0xFFFF;
    // Units of the style sheet name, the terminator not included.
    static constexpr size_t kNameUnits = 32;

    // Literal units, and the number-style code at a placeholder; ends with 0.
    std::array<char16_t, kUnits> format{};
    // Per position: kPlaceholder or kLiteral.
    std::array<uint16_t, kUnits> kinds{};
    uint16_t hasStyles = 0;
    // Per position: the text-layout style of a literal character, kNoStyle for none.
    std::array<uint16_t, kUnits> styles{};
    std::u16string styleSheetName;

    PageRefFormat() { styles.fill(kNoStyle); }
    bool operator==(const PageRefFormat&) const = default;

    // The positions before the terminator (a placeholder may hold any code, 0 included).
    size_t Length() const;
    bool IsPlaceholder(size_t i) const { return kinds[i] == kPlaceholder; }
    // Clears the per-character styles.
    void ClearStyles();
};

// Parses the escaped text form into format and kinds (styles cleared): 1, or 0 when a backslash
// stands before a character other than a percent sign or a backslash; what was parsed until
// then stays, terminated. Input beyond 49 positions is dropped, and so is a lone trailing
// percent sign.
[[nodiscard]] int32_t ParsePageRefFormat(std::u16string_view text, PageRefFormat& out);

// The escaped text form of the format.
std::u16string PageRefFormatText(const PageRefFormat& format);

// The format of the built-in sample text (code page 932) with the number at the 1-based
// position `numberAt` (0: none): the character there becomes the placeholder of its style.
[[nodiscard]] bool PageRefFormatFromSample(std::span<const uint8_t> sample, uint8_t numberAt, PageRefFormat& out);

// The result text of a reference: with a page (paired), the format with the number written in
// each placeholder's style; without (the anchor is gone), a row of "=" as wide as the sample.
// `styleOfPosition` receives for each result unit the style of the format position it came
// from (kNoStyle for number units).
std::u16string PageRefResultText(const PageRefFormat& format, bool paired, int32_t page,
                                 std::u16string* styleOfPosition = nullptr);

}  // namespace vlk
