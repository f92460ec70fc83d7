#pragma once
// The HTML model's readers of attribute values: colours, lengths, sizes, alignments. Each takes
// an attribute's decoded text and answers its value, or a "not given" value for text it does
// not accept; none reads more than a bounded prefix.

#include <cstdint>
#include <optional>
#include <string_view>

namespace plat::html {

// A colour as 0x00BBGGRR: "#RRGGBB", "RRGGBB", "#RGB" or one of the sixteen HTML colour names;
// nullopt otherwise.
[[nodiscard]] std::optional<int32_t> ParseHtmlColour(std::u16string_view text);
// 0x00BBGGRR <-> 0x00RRGGBB.
[[nodiscard]] constexpr int32_t SwapRedBlue(int32_t colour) {
    return colour < 0 ? colour : ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// A decimal integer after optional white space and sign, clamped to [minimum, maximum];
// nullopt when no digit follows.
[[nodiscard]] std::optional<int32_t> ParseHtmlInteger(std::u16string_view text, int32_t minimum, int32_t maximum);

// A length: "120" pixels (unit 1), "50%" percent (unit 2); value 0 and unit 0 when not given or
// not a number. Values are clamped to kMaxHtmlLength.
struct HtmlLength {
    int32_t value = 0;
    int32_t unit = 0;
};
inline constexpr int32_t kMaxHtmlLength = 100000;
[[nodiscard]] HtmlLength ParseHtmlLength(std::u16string_view text);

// FONT SIZE: 1-7, or +n / -n relative to the base size; nullopt when not a number.
[[nodiscard]] std::optional<int32_t> ParseHtmlFontSize(std::u16string_view text, int32_t baseSize);

// ALIGN of blocks: left/justify 10, center/middle 5, right 11; nullopt otherwise.
[[nodiscard]] std::optional<int32_t> ParseBlockAlignment(std::u16string_view text);
// ALIGN of solids: top 1, middle/absmiddle 3, center 5, bottom/absbottom 7, baseline 9, left 10,
// right 11; 0 otherwise.
[[nodiscard]] int32_t ParseSolidAlignment(std::u16string_view text);

// STYLE's line-height above 140 percent (a percentage, or a plain factor above 1.4).
[[nodiscard]] bool HasWideLineHeight(std::u16string_view style);

// ASCII case-insensitive comparison of a value with a lower-case ASCII word.
[[nodiscard]] bool EqualsNoCase(std::u16string_view text, std::string_view lower);
[[nodiscard]] bool StartsWithNoCase(std::u16string_view text, std::string_view lower);

}  // namespace plat::html
