#include <gtest/gtest.h>

#include <limits>

#include "control/areas/line_spacing.h"

namespace vlk {
namespace {

TEST(LineSpacingTest, LinePitchFollowsTheSpacingType) {
    constexpr int32_t kPagePitch = 1200;
    struct Case {
        int32_t Type;
        int32_t Value;
        int32_t Expected;
    };
    const Case cases[] = {
        {1, 999, 0},    {7, 999, 0},    {2, 999, 600},  {3, 999, 400},   {4, 999, 300},
        {5, 999, 800},  {6, 999, 900},  {8, 999, 999},  {9, 1500, 1800}, {0, 999, kPagePitch},
        {LineSpacing::kUnset, 999, kPagePitch},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinePitchForSpacing({c.Type, c.Value}, kPagePitch), c.Expected) << "type " << c.Type;
    }
}

TEST(LineSpacingTest, CharsFittingCoversEveryRestOfTheLine) {
    struct Case {
        const char* Why;
        int32_t LineLength;
        int32_t HalfPitch;
        int32_t Chars;
        int32_t Expected;
    };
    const Case cases[] = {
        {"d > 0 and u < d", 1000, 10, 20, 1},              // u 200, d 800
        {"d > 0 and u >= d", 1000, 24, 40, 24},            // u 960, d 40: 960 / 40
        {"d = 0", 1000, 25, 40, 1001},                     // the line length + 1
        {"d < 0 and u + 1 < 1 - d", -100, 1, 10, -1},      // u 10, d -110 (damaged margins)
        {"d < 0 and u + 1 >= 1 - d", 1000, 26, 40, -25},   // u 1040, d -40: 1041 / -41
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharsFitting(c.LineLength, c.HalfPitch, c.Chars), c.Expected) << c.Why;
    }
    const LineFit fit = CountModeLineFit(1000, 24, 40);
    EXPECT_EQ(fit.Length, 960);
    EXPECT_EQ(fit.Rest, 40);
}

TEST(LineSpacingTest, DerivationBetweenCountAndSpacing) {
    // 40 characters of width 200 over 10000: cells of 500, spacing (500 - 200) x 1024 / 200.
    EXPECT_EQ(SpacingFromCount(10000, 40, 200).Value, 1536);
    EXPECT_EQ(SpacingFromCount(10000, 40, 200).Absolute, 0);
    EXPECT_EQ(CharsPerLineFromSpacing(10000, 200, {1, 150}), 40);   // 10000 / (100 + 150)
    EXPECT_EQ(CharsPerLineFromSpacing(10000, 200, {0, 1536}), 40);  // 10000 / (100 + 150)
    EXPECT_EQ(CharsPerLineFromSpacing(100, 200, {1, 150}), 1);      // at least one
}

// Zero or extreme divisors from data give 0 (or the floor of 1) instead of a fault.
TEST(LineSpacingTest, DivisionsByZeroFromDataAreGuarded) {
    EXPECT_EQ(SpacingFromCount(10000, 0, 200).Value, -1024);  // zero count: no cell
    EXPECT_EQ(SpacingFromCount(10000, 40, 0).Value, 0);       // zero character width
    EXPECT_EQ(SpacingForCell(500, 0).Value, 0);
    EXPECT_EQ(CharsPerLineFromSpacing(10000, 0, {1, 0}), 1);  // zero pitch
    EXPECT_EQ(CharsPerLineFromSpacing(10000, 0, {0, 500}), 1);
    EXPECT_EQ(LineCountFromSpace(25000, 0, {1, 0}), 0);       // zero line pitch
    EXPECT_EQ(LineCountFromSpace(25000, 500, {0, -1000}), 0);  // a relative space cancelling the height
    EXPECT_EQ(GapFromLineCount(25000, 0, 500), -500);         // zero line count
    EXPECT_EQ(CharsFitting(1000, 0, 40), 1);                  // zero half pitch: u = 0 < d
    EXPECT_EQ(CharsFitting(0, 0, 0), 1);                      // d = 0
    EXPECT_EQ(LinePitchForSpacing({9, std::numeric_limits<int32_t>::max()}, std::numeric_limits<int32_t>::max()),
              std::numeric_limits<int32_t>::max());  // clamped, not wrapped
    EXPECT_EQ(GapLength({0, std::numeric_limits<int32_t>::min()}, std::numeric_limits<int32_t>::max()),
              std::numeric_limits<int32_t>::min());
}

TEST(LineSpacingTest, LengthsOfSpacingPairs) {
    EXPECT_EQ(GapLength({1, 250}, 500), 250);
    EXPECT_EQ(GapLength({0, 500}, 360), 180);
    EXPECT_EQ(ParaSpaceLength({1, 300}, 353), 300);
    EXPECT_EQ(ParaSpaceLength({0, 1024}, 353), 353);
    EXPECT_EQ(ParaSpaceLength({0, 512}, 353), 177);  // rounded: (353 x 512 + 512) / 1024
    EXPECT_EQ(LinePitchOf(360, {0, 500}), 540);
    EXPECT_EQ(GapFromLineCount(24000, 40, 360), 240);
    EXPECT_EQ(LineCountFromSpace(24000, 360, {0, 1000}), 33);  // 24000 / 720
}

}  // namespace
}  // namespace vlk
