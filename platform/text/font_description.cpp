#include "platform/text/font_description.h"

#include <algorithm>

#include "platform/text/code_page_932.h"
#include "platform/util/utf16_string.h"

namespace plat {

namespace font_detail {

std::u16string_view NameOfField(const char16_t (&field)[kFontNameUnits]) {
    return {field, Utf16Length(field, kFontNameUnits)};
}

void SetNameField(char16_t (&field)[kFontNameUnits], std::u16string_view name) {
    std::fill(std::begin(field), std::end(field), u'\0');
    Utf16CopyBounded(field, kFontNameUnits, name);
}

}  // namespace font_detail

std::u16string_view FontDescription::FaceName() const { return font_detail::NameOfField(faceName); }
std::u16string_view FontDescription::StyleName() const { return font_detail::NameOfField(styleName); }
void FontDescription::SetFaceName(std::u16string_view name) { font_detail::SetNameField(faceName, name); }
void FontDescription::SetStyleName(std::u16string_view name) { font_detail::SetNameField(styleName, name); }

FontKeyParts SplitFontKey(std::u16string_view key) {
    const size_t comma = key.rfind(u',');
    if (comma == std::u16string_view::npos) return {key, {}};
    return {key.substr(0, comma), key.substr(comma + 1)};
}

std::u16string ConvertCp932FontName(const char16_t (&field)[kFontNameUnits]) {
    std::string bytes;
    for (const char16_t unit : field) {
        const char low = static_cast<char>(unit & 0xFF);
        if (low == 0) break;
        bytes.push_back(low);
        const char high = static_cast<char>(unit >> 8);
        if (high == 0) break;
        bytes.push_back(high);
    }
    return Cp932ToUtf16(bytes, Cp932Invalid::kReplace).value_or(std::u16string{});
}

}  // namespace plat
