#include "platform/text/code_page_932_bounded.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat {
namespace {

TEST(Cp932BoundedTest, LimitsCutOnlyBetweenCharacters) {
    // "aあb" is 61 82 A0 62 in code page 932.
    struct Case {
        size_t limit;
        std::string bytes;
        bool cut;
    };
    const Case cases[] = {
        {0, "", true}, {1, "a", true}, {2, "a", true}, {3, "a\x82\xA0", true}, {4, "a\x82\xA0" "b", false}, {9, "a\x82\xA0" "b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        std::vector<char> out(c.limit, '#');
        const BoundedConversion encoded = Utf16ToCp932Bounded(u"aあb", out);
        EXPECT_EQ(std::string(out.data(), encoded.length), c.bytes);
        EXPECT_EQ(encoded.cut, c.cut);

        // Back: at most limit units, each a whole character.
        std::vector<char16_t> units(c.limit);
        const BoundedConversion decoded = Cp932ToUtf16Bounded("a\x82\xA0" "b", units);
        EXPECT_EQ(std::u16string(units.data(), decoded.length), std::u16string(u"aあb").substr(0, c.limit));
        EXPECT_EQ(decoded.cut, c.limit < 3);
    }
}

TEST(Cp932BoundedTest, WhatDoesNotConvertGivesNothing) {
    char bytes[8];
    char16_t units[8];
    EXPECT_EQ(Utf16ToCp932Bounded(u"a😀", bytes).length, 0u);   // no code page 932 form
    EXPECT_EQ(Utf16ToCp932Bounded(u"a\xD800", bytes).length, 0u);  // unpaired surrogate
    EXPECT_EQ(Cp932ToUtf16Bounded("a\x82", units).length, 0u);      // truncated
    EXPECT_EQ(Cp932ToUtf16Bounded("a\x82\x20", units).length, 0u);  // invalid trail byte
    // A fault past the limit is never read.
    const BoundedConversion filled = Utf16ToCp932Bounded(u"あい😀", std::span(bytes, 4));
    EXPECT_EQ(filled.length, 4u);
    EXPECT_TRUE(filled.cut);  // the character past the output is not in it
    EXPECT_EQ(Utf16ToCp932Bounded(u"あい😀", std::span(bytes, 5)).length, 0u);
    EXPECT_EQ(Cp932ToUtf16Bounded("ab\x82", std::span(units, 2)).length, 2u);
}

TEST(Cp932BoundedTest, FullWidthFormsOfSingleBytes) {
    EXPECT_EQ(FullWidthCp932Of('A'), 0x8260);
    EXPECT_EQ(FullWidthCp932Of('1'), 0x8250);
    EXPECT_EQ(FullWidthCp932Of(0xB1), 0x8341);  // half-width katakana a
    EXPECT_EQ(FullWidthCp932Of(0x82), 0);        // a lead byte alone
    EXPECT_EQ(FullWidthCp932Of(0x0A), 0);
}

}  // namespace
}  // namespace plat
