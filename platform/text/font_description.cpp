#include "platform/text/font_description.h"

#include <algorithm>

#include <type_traits>

#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"
#include "platform/util/utf16_string.h"

namespace plat {

std::u16string_view FontNameOfField(const char16_t (&field)[kFontNameUnits]) {
    return {field, Utf16Length(field, kFontNameUnits)};
}

void SetFontNameField(char16_t (&field)[kFontNameUnits], std::u16string_view name) {
    std::fill(std::begin(field), std::end(field), u'\0');
    Utf16CopyBounded(field, kFontNameUnits, name);
}

std::u16string_view FontDescription::FaceName() const { return FontNameOfField(faceName); }
std::u16string_view FontDescription::StyleName() const { return FontNameOfField(styleName); }
void FontDescription::SetFaceName(std::u16string_view name) { SetFontNameField(faceName, name); }
void FontDescription::SetStyleName(std::u16string_view name) { SetFontNameField(styleName, name); }

void StoreFontDescription(const FontDescription& description, std::span<uint8_t, kFontDescriptionSize> image) {
    LittleEndianWriter writer(image);
    ForEachFontField(description, [&writer](const auto& field) {
        if constexpr (std::is_array_v<std::remove_reference_t<decltype(field)>>) {
            writer.WriteInts(std::span<const char16_t>(field));
        } else {
            writer.Write(field);
        }
    });
}

FontDescription LoadFontDescription(std::span<const uint8_t, kFontDescriptionSize> image) {
    FontDescription description;
    LittleEndianReader reader(image);
    ForEachFontField(description, [&reader](auto& field) {
        if constexpr (std::is_array_v<std::remove_reference_t<decltype(field)>>) {
            // The image holds every field whole, so the reads cannot run short.
            static_cast<void>(reader.ReadInts(std::span<char16_t>(field)));
        } else {
            field = reader.template Read<std::remove_reference_t<decltype(field)>>();
        }
    });
    return description;
}

FontKeyParts SplitFontKey(std::u16string_view key) {
    const size_t comma = key.rfind(u',');
    if (comma == std::u16string_view::npos) return {key, {}};
    return {key.substr(0, comma), key.substr(comma + 1)};
}

std::u16string ConvertCp932FontName(const char16_t (&field)[kFontNameUnits]) {
    uint8_t bytes[2 * kFontNameUnits];
    StoreInts<ByteOrder::kLittle>(bytes, std::span<const char16_t>(field));
    const std::string text(std::begin(bytes), std::find(std::begin(bytes), std::end(bytes), uint8_t{0}));
    return Cp932ToUtf16(text, Cp932Invalid::kReplace).value_or(std::u16string{});
}

}  // namespace plat
