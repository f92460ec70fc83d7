#pragma once
// Number formats typed into a dialog's edit text: the character standing for the number is
// underlined there, and the plain format string writes it after a percent sign.
//
// Plain form: an underlined kind character k is "%k"; an underlined digit group "{n}" (n 1-14)
// directly followed by an underlined kind k is "%{n}k" ("%{n}%k" is read as well); a percent
// sign or backslash that is not underlined is preceded by a backslash; every other character is
// copied.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace klib {

// The characters a number can be shown in, in list order (U+FF71 appears twice).
inline constexpr std::u16string_view kNumeralKinds = u"1１一①ⅠiIaAｱ壱ｲａＡアｱあ";
inline constexpr size_t kInsertableNumeralKinds = 12;
// The index headings' kinds, by index 1-7.
inline constexpr std::u16string_view kSymbolKinds = u"あｱアAＡaａ";
inline constexpr int32_t kMostGroupDigits = 14;

bool IsNumeralKind(char16_t c);

struct AttributedText {
    std::u16string text;
    std::vector<bool> underlined;  // one flag per unit of text
};

struct FormatReading {
    bool valid = false;
    std::u16string format;  // on failure, what was written up to the fault
};

// The plain form of a text with its underline flags (missing flags count as not underlined).
FormatReading FormatOfAttributedText(std::u16string_view text, const std::vector<bool>& underlined);
// The text and underlines of a plain format; none for an empty or malformed one. A digit group
// is read only when allowGroup is true; otherwise "%{" is an underlined brace.
std::optional<AttributedText> AttributedTextOfFormat(std::u16string_view format, bool allowGroup);

}  // namespace klib
