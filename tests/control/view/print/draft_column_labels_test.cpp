// The labels of the draft view's side columns: fixed-width number fields that keep their lowest
// digits, the line number (a continuation line shows "~"), the line pitch in millimetres, points
// and inches.
#include <gtest/gtest.h>

#include <string>

#include "control/view/print/draft_column_labels.h"

namespace vlk {
namespace {

TEST(DraftColumnLabelsTest, NumberFieldsKeepTheirWidthAndLowestDigits) {
    struct Case {
        int64_t value;
        int32_t width;
        bool zeros;
        std::u16string shown;
    };
    const Case cases[] = {
        {7, 3, false, u"  7"},     {7, 3, true, u"007"},       {0, 3, false, u"  0"},
        {123456, 5, false, u"23456"}, {-4, 2, false, u" 0"},   {5, 0, false, u""},
        {1, 40, false, std::u16string(29, u' ') + u"1"},  // never wider than 30
    };
    for (const Case& c : cases) EXPECT_EQ(FormatNumberField(c.value, c.width, c.zeros), c.shown) << c.value;
}

TEST(DraftColumnLabelsTest, LineNumbersCountFromOneInFivePlaces) {
    EXPECT_EQ(LineNumberLabel(0, false), u"    1");
    EXPECT_EQ(LineNumberLabel(41, false), u"   42");
    EXPECT_EQ(LineNumberLabel(99999, false), u"00000") << "six digits keep their five lowest";
    EXPECT_EQ(LineNumberLabel(123455, false), u"23456");
    EXPECT_EQ(LineNumberLabel(7, true), u"~    ");
}

TEST(DraftColumnLabelsTest, PitchesShowInTheColumnsUnit) {
    struct Case {
        int32_t pitch;
        int32_t unit;
        std::u16string shown;
    };
    const Case cases[] = {
        {530, kPitchUnitMillimetre, u"  5.3"}, {0, kPitchUnitMillimetre, u"  0.0"},
        {12345, kPitchUnitMillimetre, u"123.4"}, {-20, kPitchUnitMillimetre, u"  0.0"},
        // 530 hundredths of a mm: 1502 hundredths of a point.
        {530, kPitchUnitPoint, u" 15.0"}, {635, kPitchUnitPoint, u" 18.0"},
        // 2540 hundredths of a mm is one inch; 530 is 0.2087 inch, rounded to 0.21.
        {2540, kPitchUnitInch, u" 1.00"}, {530, kPitchUnitInch, u" 0.21"},
    };
    for (const Case& c : cases) EXPECT_EQ(LinePitchLabel(c.pitch, c.unit), c.shown) << c.pitch << " unit " << c.unit;
}

}  // namespace
}  // namespace vlk
