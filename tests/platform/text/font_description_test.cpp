/*
 * Checks the font description record: its fixed-size name fields, the splitting of "face,style"
 * keys, names stored as code page 932 bytes, and the byte image. Names are cut to the field when
 * set and read no further than the field's end. The image test fixes the offset and byte order of
 * fields, so a change of layout fails there even if storing and loading still agree with each
 * other.
 */
#include "platform/text/font_description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "platform/util/byte_order.h"

namespace plat {
namespace {

TEST(FontDescriptionTest, NamesAreBoundedToTheirField) {
    FontDescription description;
    // Of 40 units 31 remain, because the last of the 32 is kept for the terminator.
    description.SetFaceName(std::u16string(40, u'A'));
    EXPECT_EQ(description.FaceName(), std::u16string(kFontNameUnits - 1, u'A'));
    EXPECT_EQ(description.faceName[kFontNameUnits - 1], u'\0');

    // A shorter name leaves nothing of the longer one behind, so equal names compare equal.
    description.SetFaceName(u"IPAMincho");
    FontDescription fresh;
    fresh.SetFaceName(u"IPAMincho");
    EXPECT_EQ(description, fresh);

    // A surrogate pair that does not fit whole is left out.
    description.SetStyleName(std::u16string(30, u'B') + u"\U00020BB7");
    EXPECT_EQ(description.StyleName(), std::u16string(30, u'B'));
}

TEST(FontDescriptionTest, UnterminatedFieldReadsAsWholeField) {
    FontDescription description;
    std::fill(std::begin(description.faceName), std::end(description.faceName), u'X');
    description.flags = 0x12345678;  // the word after the field must not be taken as a name
    EXPECT_EQ(description.FaceName(), std::u16string(kFontNameUnits, u'X'));
}

TEST(FontDescriptionTest, SplitFontKey) {
    struct Case {
        std::u16string_view key;
        std::u16string_view face;
        std::u16string_view style;
    };
    // The split is at the last comma, so a face name may contain commas itself: "A,B,Bold" gives
    // "A,B" and "Bold". A trailing comma gives an empty style, just like no comma.
    const Case cases[] = {
        {u"IPAMincho,標準", u"IPAMincho", u"標準"},
        {u"IPAMincho", u"IPAMincho", u""},
        {u"A,B,Bold", u"A,B", u"Bold"},
        {u"Face,", u"Face", u""},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        const FontKeyParts parts = SplitFontKey(c.key);
        EXPECT_EQ(parts.face, c.face);
        EXPECT_EQ(parts.style, c.style);
    }
}

// A name field holding code page 932 bytes, two to a unit, low byte first.
FontDescription DescriptionWithCp932Face(std::string_view bytes) {
    // Starts as zeros, so a name shorter than the field ends with a NUL, and longer input is cut
    // at the field's 64 bytes.
    std::array<uint8_t, 2 * kFontNameUnits> field{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), field.size()), field.begin());
    FontDescription description;
    LoadInts<ByteOrder::kLittle>(field.data(), std::span<char16_t>(description.faceName));
    return description;
}

TEST(FontDescriptionTest, ConvertCp932FontName) {
    // The nine bytes straddle the units: 82 6C becomes the unit 0x6C82, and the last byte A9
    // shares its unit with a zero.
    EXPECT_EQ(ConvertCp932FontName(DescriptionWithCp932Face("\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9").faceName), u"ＭＳ 明朝");
    // The explicit length carries the bytes after the NUL into the field, where the conversion
    // must ignore them.
    EXPECT_EQ(ConvertCp932FontName(DescriptionWithCp932Face({"Abc\0zz", 6}).faceName), u"Abc");
    // A full field has no terminator: 80 bytes are cut to 64, which give 64 characters, twice the
    // units of the field.
    EXPECT_EQ(ConvertCp932FontName(DescriptionWithCp932Face(std::string(80, 'A')).faceName), std::u16string(64, u'A'));
    // The lead byte 82 is followed by the terminator instead of a trail byte, so it is replaced
    // and does not swallow the end of the name.
    EXPECT_EQ(ConvertCp932FontName(DescriptionWithCp932Face("A\x82").faceName), u"A\uFFFD");
}

TEST(FontDescriptionTest, ImageHoldsEachFieldLittleEndianAtItsOffsetAndReadsBack) {
    FontDescription description;
    description.height = -12;
    description.width = 0x01020304;
    description.weight = kBoldWeight;
    description.italic = 1;
    description.pitchAndFamily = kModernFamily;
    description.SetFaceName(u"\u660E\u671D");
    description.flags = font_flag::kSimulatedBold;
    description.classBits = font_class::kJapanese;
    description.extra = 0xA1B2C3D4;
    description.SetStyleName(kBoldStyleName);

    std::array<uint8_t, kFontDescriptionSize> image{};
    StoreFontDescription(description, image);
    EXPECT_EQ(LoadLittle<int32_t>(image.data()), -12);
    // The low byte of 0x01020304 comes first, whatever the byte order of the host.
    EXPECT_EQ(image[4], 0x04);
    EXPECT_EQ(LoadLittle<int32_t>(image.data() + 16), kBoldWeight);
    EXPECT_EQ(image[20], 1);
    EXPECT_EQ(image[27], kModernFamily);
    EXPECT_EQ(LoadLittle<char16_t>(image.data() + 28), u'\u660E');
    // The face name fills bytes 28 to 91, 32 units of two bytes, so the flags follow at 92.
    EXPECT_EQ(LoadLittle<uint32_t>(image.data() + 92), font_flag::kSimulatedBold);
    EXPECT_EQ(LoadLittle<uint32_t>(image.data() + 96), font_class::kJapanese);
    EXPECT_EQ(LoadLittle<uint32_t>(image.data() + 100), 0xA1B2C3D4u);
    // The style name begins where the shorter font record ends.
    EXPECT_EQ(LoadLittle<char16_t>(image.data() + kFontRecordSize), kBoldStyleName[0]);
    EXPECT_EQ(LoadFontDescription(image), description);
}

}  // namespace
}  // namespace plat
