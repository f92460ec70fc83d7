/*
 * Checks how numbers turn into text and back for footnote and page numbering. FormatNumber takes a
 * value, a style code and an upper limit, and a table of rows covers the edges of each style.
 * Out-of-range values come out as equal signs instead of an error. The remaining tests cover the
 * formal-numeral shortcut, the decimal parser and the two-way mapping between style codes and the
 * characters that stand for them in a format.
 */
#include "control/links/number_to_text.h"

#include "control/links/number_style.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vlk {
namespace {

struct NumberTextCase {
    int16_t value;
    uint16_t style;
    // Highest value accepted, itself included: with 999 the value 999 prints and 1000 does not. A
    // style may stop earlier, as circled numbers do at 20.
    int16_t limit;
    std::u16string expected;
};

constexpr int16_t kFootnoteLimit = 999;
// The largest int16_t, so with this limit no positive value is cut off by the limit itself.
constexpr int16_t kPageLimit = 32767;

TEST(NumberToTextTest, EveryStyleWithItsRangeAndEdges) {
    // Styles 1, 8, 9, 10 and 12 answer an out-of-range value with one equal sign, the other known
    // styles with two. Styles 16 and 17 give the same text as 3 and 11 in these rows. For 12345 in
    // style 3 the leading 1 is silent before 万, and in 105 the empty tens place leaves no
    // character. The last row shows that a negative value gives equal signs even when the style is
    // unknown, where 5 gives empty text.
    const std::vector<NumberTextCase> cases = {
        // arabic: one "=" out of range
        {0, 1, kFootnoteLimit, u"0"},
        {105, 1, kFootnoteLimit, u"105"},
        {999, 1, kFootnoteLimit, u"999"},
        {1000, 1, kFootnoteLimit, u"="},
        {-1, 1, kFootnoteLimit, u"="},
        {32767, 1, kPageLimit, u"32767"},
        {0, 1, -1, u"="},
        // full-width digits keep inner zeros
        {0, 2, kFootnoteLimit, u"０"},
        {105, 2, kFootnoteLimit, u"１０５"},
        {1000, 2, kFootnoteLimit, u"=="},
        {-5, 2, kFootnoteLimit, u"=="},
        // kanji numerals: silent zeros, no "one" before a position character
        {0, 3, kFootnoteLimit, u"〇"},
        {1, 3, kFootnoteLimit, u"一"},
        {10, 3, kFootnoteLimit, u"十"},
        {11, 3, kFootnoteLimit, u"十一"},
        {20, 3, kFootnoteLimit, u"二十"},
        {105, 3, kFootnoteLimit, u"百五"},
        {1000, 3, kPageLimit, u"千"},
        {1001, 3, kPageLimit, u"千一"},
        {1010, 3, kPageLimit, u"千十"},
        {10000, 3, kPageLimit, u"万"},
        {12345, 3, kPageLimit, u"万二千三百四十五"},
        {32767, 3, kPageLimit, u"三万二千七百六十七"},
        {1000, 3, kFootnoteLimit, u"=="},
        {-1, 3, kFootnoteLimit, u"=="},
        {12345, 16, kPageLimit, u"万二千三百四十五"},
        {1000, 16, kFootnoteLimit, u"=="},
        // circled numbers
        {1, 4, kFootnoteLimit, u"①"},
        {20, 4, kFootnoteLimit, u"⑳"},
        {0, 4, kFootnoteLimit, u"=="},
        {21, 4, kFootnoteLimit, u"=="},
        // roman numeral characters
        {1, 5, kFootnoteLimit, u"Ⅰ"},
        {9, 5, kFootnoteLimit, u"Ⅸ"},
        {10, 5, kFootnoteLimit, u"Ⅹ"},
        {15, 5, kFootnoteLimit, u"ⅩⅤ"},
        {20, 5, kFootnoteLimit, u"ⅩⅩ"},
        {21, 5, kFootnoteLimit, u"=="},
        {0, 5, kFootnoteLimit, u"０"},
        {-1, 5, kFootnoteLimit, u"=="},
        // lower-case roman: 0 is the letter o
        {0, 6, kFootnoteLimit, u"o"},
        {1, 6, kFootnoteLimit, u"i"},
        {4, 6, kFootnoteLimit, u"iv"},
        {8, 6, kFootnoteLimit, u"viii"},
        {9, 6, kFootnoteLimit, u"ix"},
        {10, 6, kFootnoteLimit, u"x"},
        {14, 6, kFootnoteLimit, u"xiv"},
        {19, 6, kFootnoteLimit, u"xix"},
        {20, 6, kFootnoteLimit, u"xx"},
        {21, 6, kFootnoteLimit, u"=="},
        {-1, 6, kFootnoteLimit, u"=="},
        // upper-case roman: 0 is the digit
        {0, 7, kFootnoteLimit, u"0"},
        {3, 7, kFootnoteLimit, u"III"},
        {14, 7, kFootnoteLimit, u"XIV"},
        {20, 7, kFootnoteLimit, u"XX"},
        {21, 7, kFootnoteLimit, u"=="},
        // letters do not wrap around
        {1, 8, kFootnoteLimit, u"a"},
        {26, 8, kFootnoteLimit, u"z"},
        {27, 8, kFootnoteLimit, u"="},
        {0, 8, kFootnoteLimit, u"="},
        {1, 9, kFootnoteLimit, u"A"},
        {26, 9, kFootnoteLimit, u"Z"},
        {27, 9, kFootnoteLimit, u"="},
        // half-width kana in syllabary order
        {1, 10, kFootnoteLimit, u"ｱ"},
        {45, 10, kFootnoteLimit, u"ﾝ"},
        {46, 10, kFootnoteLimit, u"="},
        {0, 10, kFootnoteLimit, u"="},
        // formal numerals
        {0, 11, kFootnoteLimit, u"〇"},
        {1, 11, kFootnoteLimit, u"壱"},
        {10, 11, kFootnoteLimit, u"拾"},
        {11, 11, kFootnoteLimit, u"拾壱"},
        {12, 11, kFootnoteLimit, u"拾弐"},
        {20, 11, kFootnoteLimit, u"弐拾"},
        {300, 11, kFootnoteLimit, u"参百"},
        {999, 11, kFootnoteLimit, u"九百九拾九"},
        {2000, 11, kPageLimit, u"弐千"},
        {10000, 11, kPageLimit, u"萬"},
        {1000, 11, kFootnoteLimit, u"=="},
        {-1, 11, kFootnoteLimit, u"=="},
        {12, 17, kFootnoteLimit, u"拾弐"},
        {1000, 17, kFootnoteLimit, u"=="},
        // half-width kana in iroha order, with the stand-ins at 25 and 43
        {1, 12, kFootnoteLimit, u"ｲ"},
        {2, 12, kFootnoteLimit, u"ﾛ"},
        {25, 12, kFootnoteLimit, u"ｲ"},
        {34, 12, kFootnoteLimit, u"ｴ"},
        {43, 12, kFootnoteLimit, u"ｴ"},
        {48, 12, kFootnoteLimit, u"ﾝ"},
        {49, 12, kFootnoteLimit, u"="},
        {0, 12, kFootnoteLimit, u"="},
        // unknown codes
        {5, 13, kFootnoteLimit, u""},
        {0, 0, kFootnoteLimit, u""},
        {-1, 13, kFootnoteLimit, u"=="},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row, each
    // labelled with its inputs.
    for (const NumberTextCase& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.style, c.limit), c.expected)
            << "value " << c.value << " style " << c.style << " limit " << c.limit;
    }
}

TEST(NumberToTextTest, DaijiNumberMatchesFormalStyle) {
    // Only the hundreds and tens get a position character: 九百, 九拾, then a bare 九.
    EXPECT_EQ(FormatDaijiNumber(999, kFootnoteLimit), u"九百九拾九");
    EXPECT_EQ(FormatDaijiNumber(1000, kFootnoteLimit), u"==");
}

TEST(NumberToTextTest, ParsesDecimalDigits) {
    // A character that is not an ASCII digit counts as 0 but keeps its place: "1a2" goes 1, 10,
    // 102. Ten characters are accepted when the value fits, so leading zeros do no harm, while -1
    // marks a value or a length that is too large.
    const std::vector<std::pair<std::u16string, int32_t>> cases = {
        {u"", 0},
        {u"7", 7},
        {u"1a2", 102},
        {u"０", 0},  // a full-width digit counts as 0
        {u"0000000042", 42},
        {u"2147483647", 2147483647},
        {u"2147483648", -1},  // beyond 32 bits
        {u"9999999999", -1},
        {u"12345678901", -1},  // 11 digits
    };
    for (const auto& [text, expected] : cases) {
        // Standard streams cannot print a std::u16string, so a failure is labelled with the text's
        // length.
        EXPECT_EQ(ParseDecimalDigits(text), expected) << "length " << text.size();
    }
}

TEST(NumberStyleTest, FormatCharactersMapBothWays) {
    const std::u16string formatChars = u"1１一①ⅠiIaAｱ壱ｲ";
    for (uint16_t style = 1; style <= 12; ++style) {
        char16_t formatChar = formatChars[style - 1];
        EXPECT_EQ(NumberStyleOfFormatChar(formatChar), std::optional<uint16_t>(style));
        EXPECT_EQ(FormatCharOfNumberStyle(style), std::optional<char16_t>(formatChar));
    }
    // A character outside the list gives no style. Digits other than 1 are refused too, since 1
    // alone stands for arabic numbers.
    EXPECT_EQ(NumberStyleOfFormatChar(u'x'), std::nullopt);
    EXPECT_EQ(NumberStyleOfFormatChar(u'2'), std::nullopt);
    EXPECT_EQ(FormatCharOfNumberStyle(0), std::nullopt);
    EXPECT_EQ(FormatCharOfNumberStyle(13), std::nullopt);
    // FormatNumber accepts style 16, yet no format character stands for it, so the mapping covers
    // 1 to 12 only.
    EXPECT_EQ(FormatCharOfNumberStyle(16), std::nullopt);
}

}  // namespace
}  // namespace vlk
