/*
 * Checks conversion between UTF-16 and code page 932 in both directions, and which bytes count as
 * lead bytes. Strict conversion returns an empty optional when something has no form, the
 * replacing mode puts U+FFFD in its place, and the lossy direction writes "?" and can be held to a
 * byte limit.
 */
#include "platform/text/code_page_932.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(CodePage932Test, RoundTrip) {
    // Backslash and tilde must stay the single bytes 5C and 7E.
    const std::u16string text = u"A\\~\u3042\u6F22\uFF76\u2460\u2170";  // ASCII, kana, kanji, half-width, NEC and IBM rows
    const std::optional<std::string> bytes = Utf16ToCp932(text);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "A\\~\x82\xA0\x8A\xBF\xB6\x87\x40\xFA\x40");
    EXPECT_EQ(Cp932ToUtf16(*bytes), text);
    EXPECT_EQ(Cp932ToUtf16(""), u"");
}

TEST(CodePage932Test, InvalidBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string replaced;
    };
    const Case cases[] = {
        {"truncated lead byte", "a\x81", u"a\uFFFD"},
        {"bad trail byte keeps the ASCII after it", "\x81 b", u"\uFFFD b"},
        {"unassigned single byte", "\xA0\x80\xFD", u"\uFFFD\uFFFD\uFFFD"},
        {"embedded NUL is a character", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932ToUtf16(c.bytes, Cp932Invalid::kReplace), c.replaced) << c.name;
        // U+FFFD in the expected text marks the input as invalid, so one table serves both modes:
        // whatever is replaced above must fail here.
        const bool invalid = c.replaced.find(u'\uFFFD') != std::u16string::npos;
        EXPECT_EQ(Cp932ToUtf16(c.bytes).has_value(), !invalid) << c.name;
    }
}

TEST(CodePage932Test, CharactersWithoutAForm) {
    EXPECT_FALSE(Utf16ToCp932(u"\U0001F600"));
    EXPECT_FALSE(Utf16ToCp932(u"\xD800"));
    EXPECT_FALSE(Utf16ToCp932(u"\u00A6"));
}

TEST(CodePage932Test, LeadBytes) {
    int leads = 0;
    for (int b = 0; b < 256; ++b) leads += IsCp932LeadByte(static_cast<uint8_t>(b));
    // 31 + 29 = 60 lead bytes, in two ranges with the half-width kana between them.
    EXPECT_EQ(leads, (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1));
    EXPECT_TRUE(IsCp932LeadByte(0x81));
    EXPECT_FALSE(IsCp932LeadByte(0xA0));
    EXPECT_TRUE(IsCp932LeadByte(0xFC));
    EXPECT_FALSE(IsCp932LeadByte(0xFD));
}

}  // namespace
}  // namespace plat

TEST(CodePage932Test, LossyConversionMarksAndBounds) {
    // "日" is two bytes, U+1F600 (a surrogate pair) has no form and becomes one "?".
    EXPECT_EQ(plat::Utf16ToCp932Lossy(u"a\u65E5"), "a\x93\xFA");
    EXPECT_EQ(plat::Utf16ToCp932Lossy(u"a\U0001F600b"), "a?b");
    // The second character would end at byte 4, past the limit of 3, so the result stops at 2
    // bytes.
    EXPECT_EQ(plat::Utf16ToCp932Lossy(u"\u65E5\u65E5", 3), "\x93\xFA");  // never half a character
    EXPECT_EQ(plat::Utf16ToCp932Lossy(u"ab\U0001F600", 2), "ab");
}
