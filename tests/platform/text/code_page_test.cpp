/*
 * Checks the path from a font's character set number to a code page, and from there to text and
 * back. Unknown sets and unknown code pages give an empty optional, as do bytes or characters
 * without a form. Replacement has to be asked for when decoding.
 */
#include "platform/text/code_page.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(CodePageTest, CharacterSetsChooseTheirCodePages) {
    struct Case {
        int32_t charSet;
        uint32_t codePage;
        std::string bytes;
        std::u16string text;
    };
    // In the last row the literal is split before "d", since d is a hex digit and "\xF3d" would be
    // read as one escape.
    const Case cases[] = {
        {0, 1252, "caf\xE9 \x93q\x94 \xAE 20\xB0", u"café “q” ® 20°"},
        {77, 10000, "caf\x8E \xD2q\xD3", u"café “q”"},
        {128, 932, "\x82\xA0\x8A\xBF", u"あ漢"},
        {129, 949, "\xC7\xD1", u"한"},
        {134, 936, "\xD6\xD0", u"中"},
        {136, 950, "\xA4\xA4", u"中"},
        {161, 1253, "\xE1\xE2\xE3", u"αβγ"},
        {162, 1254, "\xFE\xF0", u"şğ"},
        {204, 1251, "\xCF\xF0\xE8\xE2\xE5\xF2", u"Привет"},
        {238, 1250, "\xA3\xF3" "d\x9F", u"Łódź"},
    };
    // The rows use characters that map one to one, so the same pair is tested in both directions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charSet);
        ASSERT_EQ(CodePageOfCharSet(c.charSet), c.codePage);
        EXPECT_TRUE(IsKnownCodePage(c.codePage));
        EXPECT_EQ(CodePageToUtf16(c.codePage, c.bytes), c.text);
        EXPECT_EQ(Utf16ToCodePage(c.codePage, c.text), c.bytes);
    }
    // The symbol and OEM sets, and sets this table does not know, have no code page here.
    for (const int32_t charSet : {1, 2, 255, 300, -1}) EXPECT_FALSE(CodePageOfCharSet(charSet)) << charSet;
    // An unknown code page fails even for plain ASCII.
    EXPECT_FALSE(CodePageToUtf16(12345, "a"));
    EXPECT_FALSE(Utf16ToCodePage(0, u"a"));
}

TEST(CodePageTest, InvalidBytesAreReplacedOrFail) {
    // 0x81 is unassigned in code page 1252.
    EXPECT_EQ(CodePageToUtf16(1252, "a\x81z", InvalidBytes::kReplace), u"a\uFFFDz");
    EXPECT_FALSE(CodePageToUtf16(1252, "a\x81z"));
    EXPECT_EQ(CodePageToUtf16(936, "\xD6", InvalidBytes::kReplace), u"\uFFFD") << "a lead byte without its trail";
    EXPECT_FALSE(Utf16ToCodePage(1252, u"あ"));
    EXPECT_EQ(CodePageToUtf16(1251, ""), u"");
}

TEST(CodePageTest, OnlyDoubleByteCodePagesHaveLeadBytes) {
    // Counts over all 256 byte values, so a stray lead byte outside the expected range changes the
    // total.
    const auto leads = [](uint32_t codePage) {
        int count = 0;
        for (int b = 0; b < 256; ++b) count += IsLeadByte(codePage, static_cast<uint8_t>(b));
        return count;
    };
    EXPECT_EQ(leads(932), (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1));
    // The range 0x81 to 0xFE gives 126 lead bytes.
    for (const uint32_t codePage : {936u, 949u, 950u}) EXPECT_EQ(leads(codePage), 0xFE - 0x81 + 1) << codePage;
    // 4711 stands for an unknown code page, which must answer zero rather than fail.
    for (const uint32_t codePage : {1250u, 1251u, 1252u, 10000u, 4711u}) EXPECT_EQ(leads(codePage), 0) << codePage;
}

}  // namespace
}  // namespace plat
