/*
 * Converts between numbering style codes and format characters through one string, where a
 * character's position plus 1 is its style: "i" at index 5 is style 6.
 */
#include "control/links/number_style.h"

#include <string_view>

namespace vlk {

namespace {
// Format characters of the styles 1 .. 12, in code order.
constexpr std::u16string_view kFormatChars = u"1１一①ⅠiIaAｱ壱ｲ";
static_assert(kFormatChars.size() == 12);
}  // namespace

std::optional<uint16_t> NumberStyleOfFormatChar(char16_t formatChar) {
    size_t index = kFormatChars.find(formatChar);
    if (index == std::u16string_view::npos) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(index + 1);
}

std::optional<char16_t> FormatCharOfNumberStyle(uint16_t style) {
    // Ruling out 0 first keeps `style - 1` from indexing before the string.
    if (style < 1 || style > kFormatChars.size()) {
        return std::nullopt;
    }
    return kFormatChars[style - 1];
}

}  // namespace vlk
