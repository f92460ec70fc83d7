/*
 * Covers the steps between a cell's text and a number: parsing, rounding, formatting, comparing
 * and the final grouping and width of the digits. FormatNumber first produces plain half-width
 * digits, and NormalizeNumberText then rewrites that string in place. All of these are called as
 * static functions of CTableCalc, so no table or calculation object is needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "control/keisen/table_calc.h"
#include "tests/control/keisen/table_calc_fake_text.h"

namespace vlk {
namespace {

// Up to twelve digits are accepted and leading zeros do not count, so thirteen characters ending
// in 1 still give 1. A sign after a digit refuses the text, a trailing 円 is ignored, and an empty
// text is a valid 0.
TEST(TableCalcNumberTest, ParsesHalfAndFullWidthNumberTexts) {
    struct Case {
        std::u16string text;
        int ok;
        double value;
    };
    const Case cases[] = {
        {u"１，２３４．５", 1, 1234.5}, {u"-.5", 1, -0.5},          {u".5", 1, 0.5},
        {u"ー５", 1, -5},               {u"1.2.3", 0, 0},           {u"1-2", 0, 0},
        {u"1234567890123", 0, 0},      {u"0000000000001", 1, 1},  {u"123456789012", 1, 123456789012.0},
        {u"12円", 1, 12},              {u"+7", 1, 7},              {u"5+", 0, 0},
        {u"－３　０", 1, -30},          {u"", 1, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the 0 expected for an empty text proves that the value was written.
        double value = -1;
        EXPECT_EQ(CTableCalc::ParseNumber(Cp932Of(c.text), value), c.ok) << std::string(Cp932Of(c.text));
        if (c.ok) EXPECT_DOUBLE_EQ(value, c.value) << Cp932Of(c.text);
    }
}

TEST(TableCalcNumberTest, NormalizesWithGroupingAndWidths) {
    std::string text = "-1234567.5";
    ASSERT_TRUE(CTableCalc::NormalizeNumberText(text, false, true, false, false));
    EXPECT_EQ(text, "-1,234,567.5");
    text = "123";
    ASSERT_TRUE(CTableCalc::NormalizeNumberText(text, false, true, false, false));
    EXPECT_EQ(text, "123");
    text = "1.00";
    ASSERT_TRUE(CTableCalc::NormalizeNumberText(text, false, false, false, true));
    EXPECT_EQ(text, "1.0");
    text = "1.2.3";
    // A refused text is replaced by "0" rather than left as it was, so a caller that needs the
    // original must keep a copy.
    EXPECT_FALSE(CTableCalc::NormalizeNumberText(text, false, false, false, false));
    EXPECT_EQ(text, "0");
}

TEST(TableCalcNumberTest, FormatsResults) {
    struct Case {
        double value;
        int decimals;
        int rounding;
        int ok;
        std::string text;
    };
    // The digit limit applies after rounding: 999999999999.5 has twelve integer digits but would
    // round to 1000000000000, which has thirteen, so it is refused. Infinity and NaN are refused
    // as well.
    const Case cases[] = {
        {0.05, 2, 0, 1, "0.05"}, {0.5, 1, 0, 1, "0.5"},   {-0.001, 2, 0, 1, "-0"},   {1e13, 0, 0, 0, ""},
        {2.0, 2, 1, 1, "2.00"},  {100, 0, 0, 1, "100"},   {0.0001, 6, 0, 1, "0.000100"},
        {std::numeric_limits<double>::infinity(), 0, 0, 0, ""}, {std::nan(""), 2, 1, 0, ""},
        {1e300, 200, 1, 0, ""},
        // Halves at the last decimal go away from zero; 0.285 lies below its half.
        {2.5, 0, 0, 1, "3"},    {-2.5, 0, 0, 1, "-3"},   {0.5, 0, 0, 1, "1"},      {0.125, 2, 0, 1, "0.13"},
        {0.285, 2, 0, 1, "0.28"}, {9.5, 0, 0, 1, "10"},  {999999999999.5, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(CTableCalc::FormatNumber(c.value, c.decimals, out, c.rounding), c.ok) << c.value;
        if (c.ok) EXPECT_EQ(out, c.text) << c.value;
    }
    std::string out;
    ASSERT_EQ(CTableCalc::FormatNumber(1234567.891, 2, out, 1), 1);
    ASSERT_TRUE(CTableCalc::NormalizeNumberText(out, true, true, true, false));
    EXPECT_EQ(out, Cp932Of(u"１，２３４，５６７．８９"));
}

TEST(TableCalcNumberTest, RoundsEachWay) {
    struct Case {
        double value;
        int decimals;
        double halfUp, down, up;
    };
    const Case cases[] = {
        {2.5, 0, 3, 2, 3},          {-2.5, 0, -3, -2, -3},     {2.675, 2, 2.68, 2.67, 2.68},
        {1.005, 2, 1.01, 1.0, 1.01}, {0.3, 1, 0.3, 0.3, 0.3},   {1234.5678, 1, 1234.6, 1234.5, 1234.6},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(CTableCalc::RoundHalfUp(c.value, c.decimals), c.halfUp) << c.value;
        EXPECT_DOUBLE_EQ(CTableCalc::RoundDown(c.value, c.decimals), c.down) << c.value;
        EXPECT_DOUBLE_EQ(CTableCalc::RoundUp(c.value, c.decimals), c.up) << c.value;
    }
}

TEST(TableCalcNumberTest, ComparesNearValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    EXPECT_EQ(CTableCalc::CompareNear(1.0, 1.0), 0);
    // The sum 0.1 + 0.2 is the double right after 0.3, and such neighbours count as equal; 1.0 and
    // 1.0001 are far enough apart to be ordered.
    EXPECT_EQ(CTableCalc::CompareNear(0.1 + 0.2, 0.3), 0);
    EXPECT_EQ(CTableCalc::CompareNear(1.0, std::nextafter(1.0, 2.0)), 0);
    EXPECT_EQ(CTableCalc::CompareNear(1.0, 1.0001), -1);
    EXPECT_EQ(CTableCalc::CompareNear(2.0, 1.0), 1);
    EXPECT_EQ(CTableCalc::CompareNear(-2.0, -1.0), -1);
    EXPECT_EQ(CTableCalc::CompareNear(1.0, -1.0), 1);
    EXPECT_EQ(CTableCalc::CompareNear(0.0, 5e-324), 0);
    EXPECT_EQ(CTableCalc::CompareNear(0.0, -1.0), 1);
    // NaN equals itself and sorts below negative infinity, unlike the built-in comparisons, where
    // it is unordered.
    EXPECT_EQ(CTableCalc::CompareNear(nan, nan), 0);
    EXPECT_EQ(CTableCalc::CompareNear(nan, -inf), -1);
    EXPECT_EQ(CTableCalc::CompareNear(inf, inf), 0);
    EXPECT_EQ(CTableCalc::CompareNear(inf, 1e308), 1);
    EXPECT_EQ(CTableCalc::CompareNear(-inf, -1e308), -1);
    // A carry across a piece boundary: 0x...10000 against 0x...0FFFF are one unit apart.
    const double a = std::bit_cast<double>(uint64_t{0x3FF0000000010000});
    const double b = std::bit_cast<double>(uint64_t{0x3FF000000000FFFF});
    EXPECT_EQ(CTableCalc::CompareNear(a, b), 0);
}

}  // namespace
}  // namespace vlk
