/*
 * Converts font descriptions to and from their fixed little-endian image, brings fields read from
 * outside into range, and reads, replaces or converts the names kept in 32-unit fields. Storing
 * and loading both walk ForEachFontField, so they share one field order and no offset appears
 * here. Loading takes the values as they come; BringFontIntoRange is a separate step. That step
 * also clears the orientation mark for code page 932 names, so the mark has to be read before it
 * runs.
 */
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
    // The whole field is cleared first because descriptions are compared as raw bytes: the tail of
    // a longer earlier name would make equal names compare unequal. The name must not be a view of
    // this same field, since it would be erased before the copy.
    std::fill(std::begin(field), std::end(field), u'\0');
    Utf16CopyBounded(field, kFontNameUnits, name);
}

std::u16string_view FontDescription::FaceName() const { return FontNameOfField(faceName); }
std::u16string_view FontDescription::StyleName() const { return FontNameOfField(styleName); }
void FontDescription::SetFaceName(std::u16string_view name) { SetFontNameField(faceName, name); }
void FontDescription::SetStyleName(std::u16string_view name) { SetFontNameField(styleName, name); }

namespace {

constexpr uint8_t kDefaultCharSet = 1;
// The character sets a logical font names.
constexpr uint8_t kKnownCharSets[] = {0,   1,   2,   77,  128, 129, 130, 134, 136, 161,
                                      162, 163, 177, 178, 186, 204, 222, 238, 255};
constexpr uint8_t kMaxOutPrecision = 10;
constexpr uint8_t kMaxQuality = 6;
constexpr int32_t kMaxWeight = 1000;
constexpr int32_t kFullTurn = 3600;  // tenths of a degree
constexpr uint8_t kPitchMask = 0x03;
constexpr uint8_t kFamilyMask = 0xF0;  // the pitch and family bits between them are unused
constexpr uint8_t kLastFamily = 0x50;
// The orientation that, in a description still to be added to a document, marks names in code
// page 932.
constexpr int32_t kCp932NamesOrientation = 1;

uint8_t AsFlag(uint8_t value) { return value != 0 ? 1 : 0; }

uint8_t PitchAndFamilyInRange(uint8_t value) {
    // Values beyond the known ones become 0 instead of the nearest known one, and bits 2-3 are
    // dropped: 0x3A gives 0x32, while 0x63 (pitch 3, family 0x60) gives 0.
    const uint8_t pitch = (value & kPitchMask) <= kVariablePitch ? value & kPitchMask : 0;
    const uint8_t family = (value & kFamilyMask) <= kLastFamily ? value & kFamilyMask : 0;
    return static_cast<uint8_t>(pitch | family);
}

}  // namespace

void BringFontIntoRange(FontDescription& description) {
    description.height = std::clamp(description.height, -kMaxFontExtent, kMaxFontExtent);
    description.width = std::clamp(description.width, -kMaxFontExtent, kMaxFontExtent);
    // The remainder keeps the sign of the angle: -3700 becomes -100 and 3600 becomes 0.
    description.escapement %= kFullTurn;
    description.orientation %= kFullTurn;
    // Must follow the reduction above, since 3601 also comes out as 1 and would otherwise mark
    // UTF-16 names as code page 932.
    if (description.orientation == kCp932NamesOrientation) description.orientation = 0;
    description.weight = std::clamp(description.weight, 0, kMaxWeight);
    description.italic = AsFlag(description.italic);
    description.underline = AsFlag(description.underline);
    description.strikeOut = AsFlag(description.strikeOut);
    if (std::find(std::begin(kKnownCharSets), std::end(kKnownCharSets), description.charSet) == std::end(kKnownCharSets)) {
        description.charSet = kDefaultCharSet;
    }
    if (description.outPrecision > kMaxOutPrecision) description.outPrecision = 0;
    if (description.quality > kMaxQuality) description.quality = 0;
    description.pitchAndFamily = PitchAndFamilyInRange(description.pitchAndFamily);
}

void StoreFontDescription(const FontDescription& description, std::span<uint8_t, kFontDescriptionSize> image) {
    LittleEndianWriter writer(image);
    ForEachFontField(description, [&writer](const auto& field) {
        // The visitor gets array fields by reference, and a reference to an array is not itself an
        // array type, hence the remove_reference.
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
    // The returned parts are views into the key, which has to outlive them. "A,B,Bold" gives face
    // "A,B" and style "Bold"; "A," gives an empty style.
    if (comma == std::u16string_view::npos) return {key, {}};
    return {key.substr(0, comma), key.substr(comma + 1)};
}

std::u16string ConvertCp932FontName(const char16_t (&field)[kFontNameUnits]) {
    uint8_t bytes[2 * kFontNameUnits];
    StoreInts<ByteOrder::kLittle>(bytes, std::span<const char16_t>(field));
    // The end is sought by byte, not by unit, because a name of odd length ends in the high half
    // of a unit: 0x4241, 0x0043 holds the bytes 41 42 43 00 and gives "ABC".
    const std::string text(std::begin(bytes), std::find(std::begin(bytes), std::end(bytes), uint8_t{0}));
    return Cp932ToUtf16(text, Cp932Invalid::kReplace).value_or(std::u16string{});
}

}  // namespace plat
