// The format dialogs' length units: conversions, decimals, captions, the unit cycle and the
// text form of a number.
#include <gtest/gtest.h>

#include <string>

#include "library/format/dialogs/dialog_units.h"

namespace klib::test {
namespace {

// Checks the unit functions, which work on plain numbers and captions and need no host. Units are
// codes: 0 millimetres, 1 inches, 2 points, 3 H, and 4 for a unit whose caption and decimals
// depend on the kind. ConvertUnit takes the source unit, the value and the target unit, and a
// quarter millimetre is one H. The scaled form builds on the conversion and on the decimals, and
// the unit cycle goes from caption to code and back.
TEST(DialogUnitsTest, Conversions) {
    EXPECT_DOUBLE_EQ(ConvertUnit(1, 1, 0), 25.4);
    EXPECT_DOUBLE_EQ(ConvertUnit(2, 10.5, 2), 10.5);
    EXPECT_DOUBLE_EQ(ConvertUnit(4, 7, 0), 7);
    EXPECT_DOUBLE_EQ(ConvertUnit(0, 7, 4), 7);
    EXPECT_DOUBLE_EQ(ConvertUnit(3, 4, 0), 1);
    EXPECT_DOUBLE_EQ(ConvertUnit(0, 1, 3), 4);
    // The expected value keeps both factors, points to millimetres (25.4 / 72) and millimetres to
    // inches (1 / 25.4), so 72 points come to about 1 inch.
    EXPECT_DOUBLE_EQ(ConvertUnit(2, 72, 1), 72 * 0.35277777777777775 * 0.03937007874015748);
    // A code outside 0 to 3 counts as millimetres.
    EXPECT_DOUBLE_EQ(ConvertUnit(9, 2, 3), 8);
    EXPECT_DOUBLE_EQ(ConvertUnit(1, 1, -5), 25.4);
}

TEST(DialogUnitsTest, DigitsPerUnitAndKind) {
    struct Case {
        int32_t unit, kind, digits;
    };
    // Kind 6 costs millimetres and inches one decimal each. Unit 4 is decided by the kind alone: 0
    // decimals for 1, 2 and 7, 1 for 3 and 4. -1 says that the pair has no decimals defined, which
    // is not the same as 0.
    const Case cases[] = {{0, 0, 1}, {0, 6, 0}, {1, 0, 3}, {1, 6, 2}, {2, 5, 1}, {3, 0, 1}, {4, 1, 0},
                          {4, 2, 0}, {4, 7, 0}, {4, 3, 1}, {4, 4, 1}, {4, 0, -1}, {4, 8, -1}, {5, 0, -1}};
    for (const Case& c : cases) EXPECT_EQ(UnitDigits(c.unit, c.kind), c.digits) << c.unit << "," << c.kind;
}

TEST(DialogUnitsTest, CaptionsAndTheirUnits) {
    EXPECT_EQ(UnitCaption(0, 0), u"mm");
    EXPECT_EQ(UnitCaption(3, 0), u"H");
    EXPECT_EQ(UnitCaption(4, 3), u"%");
    EXPECT_EQ(UnitCaption(4, 4), u"C");
    EXPECT_EQ(UnitCaption(4, 7), u"L");
    EXPECT_EQ(UnitCaption(4, 0), u"ERR");
    EXPECT_EQ(UnitCaption(7, 0), u"ERR");
    // The four fixed units must survive the way from caption to code and back.
    for (const char16_t* caption : {u"mm", u"in", u"P", u"H"}) {
        EXPECT_EQ(UnitCaption(UnitFromCaption(caption), 0), caption);
    }
    EXPECT_EQ(UnitFromCaption(u"L"), 4);
    // Captions are compared with their case, so MM is as unknown as an empty text.
    EXPECT_EQ(UnitFromCaption(u"MM"), -1);
    EXPECT_EQ(UnitFromCaption(u""), -1);
}

// Walks the cycle from mm as a dialog would, turning each caption shown back into a code before
// asking for the next. The captions are joined by commas, so one text shows the order and where it
// wraps.
std::u16string Cycle(int32_t kind, int steps) {
    std::u16string shown = u"mm";
    std::u16string walked = shown;
    for (int i = 0; i < steps; ++i) {
        shown = NextUnitCaption(UnitFromCaption(shown), kind);
        walked += u"," + shown;
    }
    return walked;
}

TEST(DialogUnitsTest, UnitCycleFollowsTheKind) {
    // Kinds 5 and 6 leave out P, while 7 and 3 add L and % after it. H is never reached by the
    // cycle; starting from it, as from an unknown code, leads back to mm.
    EXPECT_EQ(Cycle(0, 3), u"mm,in,P,mm");
    EXPECT_EQ(Cycle(6, 2), u"mm,in,mm");
    EXPECT_EQ(Cycle(5, 2), u"mm,in,mm");
    EXPECT_EQ(Cycle(7, 4), u"mm,in,P,L,mm");
    EXPECT_EQ(Cycle(3, 3), u"mm,in,P,%");
    EXPECT_EQ(NextUnitCaption(3, 0), u"mm");
    EXPECT_EQ(NextUnitCaption(-1, 2), u"mm");
}

TEST(DialogUnitsTest, ScaledToTheEditControl) {
    // The converted value is multiplied by ten for each decimal of the target unit: 15 mm with one
    // decimal gives 150, and 1 inch with three gives 1000.
    EXPECT_DOUBLE_EQ(ConvertUnitScaled(0, 15, 0, 0), 150);
    EXPECT_DOUBLE_EQ(ConvertUnitScaled(1, 1, 1, 0), 1000);
    EXPECT_DOUBLE_EQ(ConvertUnitScaled(0, 15, 0, 8), 15);   // kind 8 is not scaled
    EXPECT_DOUBLE_EQ(ConvertUnitScaled(0, 15, 4, 0), 15);   // no decimals: -1
    EXPECT_DOUBLE_EQ(ConvertUnitScaled(0, 15, 0, 6), 15);   // whole millimetres
}

TEST(DialogUnitsTest, NumberTextPadsToTheDecimals) {
    EXPECT_EQ(NumberText(10, 1), u"10.0");
    EXPECT_EQ(NumberText(1, 3), u"1.000");
    EXPECT_EQ(NumberText(2.5, 3), u"2.500");
    // Decimals are a minimum: zeros are added up to that number, but digits beyond it are neither
    // rounded nor cut.
    EXPECT_EQ(NumberText(-0.25, 1), u"-0.25");
    EXPECT_EQ(NumberText(12, 0), u"12");
    EXPECT_EQ(NumberText(12.5, -1), u"12.5");
    // All ten digits must survive; a conversion to six significant digits would lose the end.
    EXPECT_EQ(NumberText(1234567.891, 1), u"1234567.891");
    // An exponent form stays as written.
    EXPECT_EQ(NumberText(1e20, 1), u"1e+20");
}

}  // namespace
}  // namespace klib::test
