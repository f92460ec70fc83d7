/*
 * Checks how numbers are written out under a NumeralFormat: digit style, commas, signs, fill,
 * decimals, symbols and the error word. Numbers arrive as text, through FormatNumeral or
 * FormatText, or as a double through SetFormat and SetValue, after which GetText and GetError give
 * the outcome. The two ways treat the integer places differently, so a case proved on one does not
 * carry over to the other. The last test covers the cursor functions of CFieldFormatter, which
 * take numbers out of running text.
 */
#include "control/fields/numeral_formatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vlk {
namespace {

// Only three members are set; the rest keep the defaults of NumeralFormat, and a case then changes
// just what it tests.
NumeralFormat Numeral(uint16_t numeralType, uint16_t integerDigit) {
    NumeralFormat format;
    format.NumeralType = numeralType;
    format.IntegerDigit = integerDigit;
    format.ZeroSuppress = 3;  // leading zeros left out
    return format;
}

TEST(NumeralFormatterTest, WritesNumbersInEveryStyle) {
    struct Case {
        NumeralFormat format;
        std::u16string_view number;
        std::u16string_view text;
    };
    // Several formats below are copies of earlier ones, so the order counts: wideCommas must be
    // copied after CommaInsertion is set, or it would have no commas to widen.
    NumeralFormat commas = Numeral(0, 7);
    commas.CommaInsertion = 1;
    NumeralFormat wideCommas = commas;
    wideCommas.CommaPeriodSize = 1;
    NumeralFormat commasWithUnits = Numeral(3, 7);
    commasWithUnits.CommaInsertion = 1;
    NumeralFormat formal = Numeral(4, 4);
    formal.Format = 3;
    NumeralFormat triangle = Numeral(0, 2);
    triangle.NativeSign = 1;
    NumeralFormat minus = triangle;
    minus.NativeSign = 2;
    NumeralFormat wideMinus = minus;
    wideMinus.SymbolSize = 1;
    NumeralFormat plus = Numeral(0, 2);
    plus.PositiveSign = 1;
    NumeralFormat plusAndTriangle = triangle;
    plusAndTriangle.PositiveSign = 1;
    NumeralFormat decimals = Numeral(0, 1);
    decimals.DecimalDigit = 2;
    NumeralFormat wideDecimals = decimals;
    wideDecimals.CommaPeriodSize = 1;
    NumeralFormat kanjiDecimals = Numeral(2, 1);
    kanjiDecimals.DecimalDigit = 3;
    // Three integer places for the single digit 5 leave two to fill, which shows the effect of
    // each ZeroSuppress value: 0 gives spaces, 1 zeros, 2 asterisks and 3 nothing.
    const auto fill = [](uint16_t zeroSuppress) {
        NumeralFormat format = Numeral(0, 3);
        format.ZeroSuppress = zeroSuppress;
        return format;
    };
    // Pairs a layout with a symbol size. In layouts 4 to 6, size 1 widens the symbols while the
    // digits stay half-width.
    const auto symbols = [](uint16_t layout, uint16_t symbolSize) {
        NumeralFormat format = Numeral(0, 3);
        format.Format = layout;
        format.SymbolSize = symbolSize;
        return format;
    };
    // Some rows hang on two settings at once. A negative number without NativeSign loses its sign,
    // so -12 gives 12. Zero in types 3 and 4 is empty with one integer place, but type 3 writes 〇
    // with two. Missing decimals are padded with zeros, so 0.25 at three places gives 二五〇 after
    // the point.
    const Case cases[] = {
        {commas, u"1234567.", u"1,234,567"},
        {wideCommas, u"1234567", u"1，234，567"},
        {Numeral(1, 7), u"1234567", u"１２３４５６７"},
        {Numeral(2, 4), u"1234", u"一二三四"},
        {Numeral(3, 4), u"1234", u"一千二百三十四"},
        {Numeral(4, 4), u"1234", u"壱千弐百参拾四"},
        // Units take no commas.
        {commasWithUnits, u"1234567", u"百二十三万四千五百六十七"},
        // Digits the integer places cannot hold are dropped on the left.
        {Numeral(0, 2), u"1234", u"34"},
        {Numeral(0, 6), u"１２３", u"123"},
        // Zero.
        {Numeral(0, 1), u"0", u"0"},
        {Numeral(1, 1), u"0", u"０"},
        {Numeral(2, 1), u"0", u"〇"},
        {Numeral(3, 1), u"0", u""},
        {Numeral(4, 1), u"0", u""},
        {Numeral(3, 2), u"0", u"〇"},
        {Numeral(0, 0), u"5", u"0"},
        // Leading zeros.
        {fill(1), u"5", u"005"},
        {fill(0), u"5", u"  5"},
        {fill(2), u"5", u"**5"},
        {fill(3), u"5", u"5"},
        // Signs.
        {triangle, u"-12", u"△12"},
        {minus, u"-12", u"-12"},
        {wideMinus, u"-12", u"－12"},
        {Numeral(0, 2), u"-12", u"12"},
        {plus, u"12", u"+12"},
        {plus, u"+12", u"+12"},
        {plusAndTriangle, u"-12", u"△12"},
        // Decimals are plain digits.
        {decimals, u"3.14159", u"3.14"},
        {decimals, u"3.1", u"3.10"},
        {decimals, u"3", u"3.00"},
        {wideDecimals, u"3.14159", u"3．14"},
        {kanjiDecimals, u"0.25", u"〇.二五〇"},
        // Symbols.
        {formal, u"1000", u"一金壱千円也"},
        {symbols(1, 0), u"500", u"500円"},
        {symbols(2, 0), u"500", u"金500円"},
        {symbols(4, 0), u"500", u"\\500*"},
        {symbols(4, 1), u"500", u"￥500＊"},
        {symbols(5, 0), u"500", u"$500"},
        {symbols(5, 1), u"500", u"＄500"},
        {symbols(6, 0), u"50", u"50%"},
        {symbols(6, 1), u"50", u"50％"},
        // A bad layout writes the number alone, in half-width digits.
        {symbols(7, 1), u"500", u"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.format.NumeralType << ", layout " << c.format.Format << ", "
                                        << std::string(c.number.begin(), c.number.end()));
        EXPECT_EQ(FormatNumeral(c.format, c.number), c.text);
    }
}

TEST(NumeralFormatterTest, UnitsOfTheGroupsOfFourPlaces) {
    struct Case {
        std::u16string_view number;
        uint16_t type;
        std::u16string_view text;
    };
    // Places are read in groups of four, each but the last followed by its unit, and a group of
    // zeros writes nothing: 20010 is 2 times 10000 plus 10, so 二万十. In type 3 a one is written
    // before 千 and 万 but not before 十 or 百, hence 一千 but 百十.
    const Case cases[] = {
        {u"10000", 3, u"一万"},
        {u"120000", 3, u"十二万"},
        {u"100000", 3, u"十万"},
        {u"1000", 3, u"一千"},
        {u"110", 3, u"百十"},
        {u"20", 3, u"二十"},
        {u"20010", 3, u"二万十"},
        {u"100000000", 3, u"一億"},
        {u"1000000001", 3, u"十億一"},
        {u"100010000", 3, u"一億一万"},
        {u"10000000000000", 3, u"十兆"},
        {u"100000000000000000", 3, u"十京"},
        {u"110000", 4, u"拾壱萬"},
        {u"10000000000000000000000000000", 3, u"一穣"},
    };
    for (const Case& c : cases) {
        // 30 integer places are enough for the longest row, so nothing is dropped on the left.
        NumeralFormat format = Numeral(c.type, 30);
        EXPECT_EQ(FormatNumeral(format, c.number), c.text) << std::string(c.number.begin(), c.number.end());
    }
}

TEST(NumeralFormatterTest, ErrorWord) {
    struct Case {
        NumeralFormat format;
        std::u16string_view number;
        uint16_t error;
    };
    NumeralFormat badLayout = Numeral(0, 3);
    badLayout.Format = 7;
    NumeralFormat wideInteger = Numeral(0, 31);
    NumeralFormat wideDecimals = Numeral(0, 3);
    wideDecimals.DecimalDigit = 31;
    // The word is compared whole, so a bit too many fails as well. FormatText wants a decimal
    // point even for a whole number: 12 sets kBadFormat, while 29 digits and a closing point set
    // nothing. A comma does not stand in for the point. Thirty integer places are accepted and 31
    // are not; 31 decimal places, or 30 decimals in the number, set both bits.
    const Case cases[] = {
        {Numeral(0, 3), u"12.5", 0},
        {Numeral(0, 3), u"12", format_error::kBadFormat},
        {Numeral(0, 3), u"12,5", format_error::kBadFormat},
        {badLayout, u"12.5", format_error::kBadFormat},
        {Numeral(9, 3), u"12.5", format_error::kBadFormat},
        {wideInteger, u"12.5", format_error::kDigitCount},
        {wideDecimals, u"12.5", format_error::kBadFormat | format_error::kDigitCount},
        {Numeral(0, 30), u"12345678901234567890123456789.", 0},
        {Numeral(0, 30), u"123456789012345678901234567890.", format_error::kDigitCount},
        {Numeral(0, 3), u"1.123456789012345678901234567890", format_error::kBadFormat | format_error::kDigitCount},
    };
    for (const Case& c : cases) {
        CNumeralFormatter formatter;
        formatter.FormatText(c.format, c.number);
        EXPECT_EQ(formatter.GetError(), c.error) << std::string(c.number.begin(), c.number.end());
    }
    // Too many integer digits keep the first 29.
    CNumeralFormatter formatter;
    // This cut takes digits off the right, unlike the integer places, which drop them on the left:
    // 1234 at two places gives 34.
    EXPECT_EQ(formatter.FormatText(Numeral(0, 30), u"123456789012345678901234567890"),
              u"12345678901234567890123456789");
}

TEST(NumeralFormatterTest, ValuesSetDirectly) {
    struct Case {
        double value;
        uint16_t type;
        std::u16string_view text;
        uint16_t error;
    };
    // The fraction is cut and not rounded, as 1234.9 shows. Infinity and NaN have no digits to
    // write, so they come out as 0 with kDigitCount set.
    const Case cases[] = {
        {1234.9, 3, u"一千二百三十四", 0},
        {-1234, 0, u"△1234", 0},
        {0, 0, u"0", 0},
        {4294967294.0, 2, u"四二九四九六七二九四", 0},
        {std::numeric_limits<double>::infinity(), 0, u"0", format_error::kDigitCount},
        {std::nan(""), 0, u"0", format_error::kDigitCount},
    };
    for (const Case& c : cases) {
        // One integer place is asked for, yet 1234 must come out with all its digits: a value set
        // as a double is not cut to IntegerDigit.
        NumeralFormat format = Numeral(c.type, 1);
        format.NativeSign = 1;
        CNumeralFormatter formatter;
        formatter.SetFormat(format);
        formatter.SetValue(c.value);
        EXPECT_EQ(formatter.GetText(), c.text) << c.value;
        EXPECT_EQ(formatter.GetError(), c.error) << c.value;
    }
    // A value of more than 30 digits keeps its lowest 30.
    CNumeralFormatter formatter;
    formatter.SetFormat(Numeral(0, 1));
    formatter.SetValue(1e35);
    EXPECT_EQ(formatter.GetError(), format_error::kDigitCount);
    // 1e35 has 36 digits and no exact double, so its low digits depend on the binary value; the
    // test pins the greatest length and leaves the digits open.
    EXPECT_LE(formatter.GetText().size(), kMaxNumberDigits);
}

TEST(NumeralFormatterTest, ReadNumberAndSkipToDigit) {
    // The cursor is moved on by each call. ReadNumber passes over leading blanks, the wide U+3000
    // among them, and stops at the first character that is no digit.
    std::u16string_view cursor = u"  \u3000" u"12年 3月";
    EXPECT_EQ(CFieldFormatter::ReadNumber(cursor), 12);
    EXPECT_EQ(cursor, u"年 3月");
    // SkipToDigit moves over 年 and the blank and leaves the 3 for the next read.
    CFieldFormatter::SkipToDigit(cursor);
    EXPECT_EQ(cursor, u"3月");
    EXPECT_EQ(CFieldFormatter::ReadNumber(cursor), 3);
    CFieldFormatter::SkipToDigit(cursor);
    EXPECT_TRUE(cursor.empty());
    // An empty cursor reads as 0, so a caller has to look at the cursor to tell the end of the
    // text from a written 0.
    EXPECT_EQ(CFieldFormatter::ReadNumber(cursor), 0);

    std::u16string_view nine = u"999999999/";
    EXPECT_EQ(CFieldFormatter::ReadNumber(nine), 999999999);
    std::u16string_view ten = u"1234567890/";
    // Ten digits give 0 even though 1234567890 would fit in 32 bits: the limit is on the count of
    // digits. They are still consumed, so the next read starts at the slash and not in the middle
    // of the number.
    EXPECT_EQ(CFieldFormatter::ReadNumber(ten), 0);
    EXPECT_EQ(ten, u"/");
}

}  // namespace
}  // namespace vlk
