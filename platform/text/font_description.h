#pragma once
// A font description as the font services exchange it: the fields of a logical font, the face
// and style names, a flag word, a class word and a further word. The layout is fixed
// (168 bytes, fields in this order, little-endian) because callers copy it whole and treat its
// first 104 bytes as the font record; bytes 0-91 are a logical font.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace plat {

// Units of each name field, the terminating 0 included: a name keeps at most 31 units.
inline constexpr size_t kFontNameUnits = 32;
// Bytes of the font record: the description up to the style name.
inline constexpr size_t kFontRecordSize = 104;

// Bits of the class word.
namespace font_class {
inline constexpr uint32_t kRoman = 1u << 0;      // a face for Latin text
inline constexpr uint32_t kJapanese = 1u << 17;  // a face for Japanese text
}  // namespace font_class

// Bits of the flag word that the services read or set.
namespace font_flag {
inline constexpr uint32_t kKeepGivenMask = 0x00F00000;  // the caller's description stands as given
inline constexpr uint32_t kSimulatedBold = 1u << 26;    // bold is drawn by emboldening the face
inline constexpr uint32_t kSimulatedItalic = 1u << 27;  // italic is drawn by slanting the face
}  // namespace font_flag

// Style classes of FontService::QueryFont: kAsNamed takes the style from the name; any other
// class is kRegular, or kBold and kItalic alone or together, and asks for that emphasis of the
// named face whatever style the name gives.
namespace font_style_class {
inline constexpr uint32_t kAsNamed = 0;
inline constexpr uint32_t kRegular = 0x10000;
inline constexpr uint32_t kItalic = 0x20000;
inline constexpr uint32_t kBold = 0x40000;
inline constexpr uint32_t kAllEmphasis = kRegular | kItalic | kBold;
}  // namespace font_style_class

// Filters of FontService::InstalledFonts. Without a script bit every face is listed.
namespace font_filter {
inline constexpr uint32_t kRomanFaces = 0x400;
inline constexpr uint32_t kJapaneseFaces = 0x800;
inline constexpr uint32_t kRegularOnly = 0x20000;  // one description per face, in its regular style
}  // namespace font_filter

inline constexpr uint8_t kAnsiCharSet = 0;
inline constexpr uint8_t kShiftJisCharSet = 128;
inline constexpr uint8_t kFixedPitch = 1;
inline constexpr uint8_t kVariablePitch = 2;
inline constexpr uint8_t kModernFamily = 0x30;  // fixed-pitch faces
// The pitch bits of a pitch-and-family byte say variable pitch.
constexpr bool IsVariablePitch(uint8_t pitchAndFamily) { return (pitchAndFamily & 0x3) == kVariablePitch; }

inline constexpr int32_t kRegularWeight = 400;
inline constexpr int32_t kBoldWeight = 700;
// Weights from this one up count as bold.
inline constexpr int32_t kBoldThreshold = 600;

// Style names of the four emphases; faces name their plain styles with them.
inline constexpr std::u16string_view kRegularStyleName = u"標準";
inline constexpr std::u16string_view kBoldStyleName = u"太字";
inline constexpr std::u16string_view kItalicStyleName = u"斜体";
inline constexpr std::u16string_view kBoldItalicStyleName = u"太字 斜体";

struct FontDescription {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char16_t faceName[kFontNameUnits] = {};
    uint32_t flags = 0;
    uint32_t classBits = 0;
    uint32_t extra = 0;
    char16_t styleName[kFontNameUnits] = {};

    // The name up to its terminating 0, or the whole field when it has none.
    std::u16string_view FaceName() const;
    std::u16string_view StyleName() const;
    // Replace the field: at most 31 units (a surrogate pair is never split), the rest zero.
    void SetFaceName(std::u16string_view name);
    void SetStyleName(std::u16string_view name);

    // Equal field by field; compared as bytes, since the fields leave no padding (checked
    // below) and text runs compare a description for every character they take in.
    friend bool operator==(const FontDescription& a, const FontDescription& b);
};

// Bytes of the whole description as it is stored.
inline constexpr size_t kFontDescriptionSize = 168;
static_assert(sizeof(FontDescription) == kFontDescriptionSize);
static_assert(offsetof(FontDescription, italic) == 20);
static_assert(offsetof(FontDescription, faceName) == 28);
static_assert(offsetof(FontDescription, flags) == 92);
static_assert(offsetof(FontDescription, classBits) == 96);
static_assert(offsetof(FontDescription, styleName) == kFontRecordSize);
static_assert(std::has_unique_object_representations_v<FontDescription>);

inline bool operator==(const FontDescription& a, const FontDescription& b) {
    return std::memcmp(&a, &b, sizeof(FontDescription)) == 0;
}

// A name field's text and its replacement, as FaceName and SetFaceName treat the face name.
std::u16string_view FontNameOfField(const char16_t (&field)[kFontNameUnits]);
void SetFontNameField(char16_t (&field)[kFontNameUnits], std::u16string_view name);

// The fields in their stored order, each handed to visit(field): the numbers as int32_t,
// uint8_t or uint32_t, the two names as char16_t[kFontNameUnits]. Every stored form of a
// description (the little-endian image below, the document's font stream) walks this one list.
template <class Description, class Visit>
constexpr void ForEachFontField(Description& description, Visit&& visit) {
    visit(description.height);
    visit(description.width);
    visit(description.escapement);
    visit(description.orientation);
    visit(description.weight);
    visit(description.italic);
    visit(description.underline);
    visit(description.strikeOut);
    visit(description.charSet);
    visit(description.outPrecision);
    visit(description.clipPrecision);
    visit(description.quality);
    visit(description.pitchAndFamily);
    visit(description.faceName);
    visit(description.flags);
    visit(description.classBits);
    visit(description.extra);
    visit(description.styleName);
}

// The description of a font read from outside, each field brought into the range it has a
// meaning in, so that the font reads, saves and reads again the same: height and width within
// kMaxFontExtent either way, the two angles within one turn, the weight within 0-1000, the
// italic, underline and strike-out bytes 0 or 1, an unknown character set the default one, an
// output precision or quality beyond the known values their default, pitch and family cut to
// their known values, and the orientation 1 that marks names still in code page 932 read as 0
// (stored names are UTF-16). The names are bounded by their fields already; the clip precision
// and the flag, class and further words are sets of bits in which every value stands.
inline constexpr int32_t kMaxFontExtent = 0x7FFF;
void BringFontIntoRange(FontDescription& description);

// The description's 168-byte image: every field in order, little-endian, names as their
// whole fields. Its first kFontRecordSize bytes are the font record.
void StoreFontDescription(const FontDescription& description, std::span<uint8_t, kFontDescriptionSize> image);
FontDescription LoadFontDescription(std::span<const uint8_t, kFontDescriptionSize> image);

// A font key "face,style" split at its last comma; a key without a comma is a face alone.
struct FontKeyParts {
    std::u16string_view face;
    std::u16string_view style;
};
FontKeyParts SplitFontKey(std::u16string_view key);

// A name field that holds a code page 932 name instead of UTF-16 (its bytes two to a unit, low
// byte first, ending at the first 0 byte or the end of the field) as UTF-16. Bytes that form
// no character become U+FFFD.
std::u16string ConvertCp932FontName(const char16_t (&field)[kFontNameUnits]);

}  // namespace plat
