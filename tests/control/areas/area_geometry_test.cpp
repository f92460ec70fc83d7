/*
 * Checks the layout arithmetic for line lengths, text areas, columns, character gaps and tab
 * stops. The tests pass plain numbers and small structs and compare with results worked out by
 * hand. Integer division drops remainders throughout, and several cases feed in zero, negative or
 * extreme input, where the functions must give a defined number without a division fault or an
 * overflow.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "control/areas/area_geometry.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

// An A4 sheet in hundredths of a millimetre, 21000 by 29700. The margins are top 3000, bottom
// 2500, left 2000, right 1500 and centre 1000, all different so that a mixed-up side changes the
// result.
PageFrame A4(SplitMode split, bool vertical) {
    PageFrame frame{21000, 29700, {3000, 2500, 2000, 1500, 1000}};
    frame.Split = split;
    frame.Vertical = vertical;
    return frame;
}

TEST(AreaGeometryTest, LineLengthRunsAlongTheWritingDirectionAndHalvesTheSplitSide) {
    struct Case {
        SplitMode split;
        bool vertical;
        int32_t lineLength;
        AreaSize textArea;
    };
    // A split uses the left or top margin on both outer sides and takes off the centre margin
    // before halving: (21000 - 4000 - 1000) / 2 = 8000. The line length changes only if the split
    // cuts the writing direction, so a horizontal page split top and bottom keeps 17500.
    const Case cases[] = {
        {SplitMode::Whole, false, 21000 - 2000 - 1500, {17500, 29700 - 3000 - 2500}},
        {SplitMode::LeftRight, false, (21000 - 2 * 2000 - 1000) / 2, {8000, 24200}},
        {SplitMode::TopBottom, false, 17500, {17500, (29700 - 2 * 3000 - 1000) / 2}},
        {SplitMode::Whole, true, 29700 - 3000 - 2500, {17500, 24200}},
        {SplitMode::TopBottom, true, (29700 - 2 * 3000 - 1000) / 2, {17500, 11350}},
        {SplitMode::LeftRight, true, 24200, {8000, 24200}},
    };
    for (const Case& c : cases) {
        const PageFrame frame = A4(c.split, c.vertical);
        EXPECT_EQ(LineLengthOf(frame), c.lineLength) << static_cast<int>(c.split) << c.vertical;
        EXPECT_EQ(TextAreaSizeOf(frame).Width, c.textArea.Width) << static_cast<int>(c.split) << c.vertical;
        EXPECT_EQ(TextAreaSizeOf(frame).Height, c.textArea.Height) << static_cast<int>(c.split) << c.vertical;
    }
}

TEST(AreaGeometryTest, ExtremeRecordValuesClampInsteadOfOverflowing) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Subtracting the lowest margins from the largest size goes far beyond int32_t, and the result
    // must stop at the maximum.
    PageFrame frame{kMax, kMax, {kMin, kMin, kMin, kMin, kMin}};
    EXPECT_EQ(LineLengthOf(frame), kMax);
    frame.Split = SplitMode::LeftRight;
    // Before halving, the length is about four times the maximum, so half of it still exceeds the
    // range. Clamping before the division would give only half the maximum.
    EXPECT_EQ(LineLengthOf(frame), kMax);
    // The true quotient is one above the int32_t maximum, which plain division cannot represent,
    // so it clamps. A zero divisor gives 0.
    EXPECT_EQ(plat::DivideOrZero(kMin, -1), kMax);
    EXPECT_EQ(plat::DivideOrZero(500, 0), 0);
}

TEST(AreaGeometryTest, PitchModeHalfPitchAddsSpacing) {
    // With 1 as its first number the pair adds its amount straight to half the width: 400 / 2 + 50
    // = 250.
    EXPECT_EQ(PitchModeHalfPitch(400, {1, 50}), 250);
    EXPECT_EQ(PitchModeHalfPitch(400, {0, 1024}), 400);  // relative 1024: one full width of space
    EXPECT_EQ(PitchModeHalfPitch(400, {0, 0}), 200);
    // The ratio is in thousandths, so 1000 leaves a size unchanged and 500 halves it.
    EXPECT_EQ(ScaleByRatio(353, 1000), 353);
    EXPECT_EQ(ScaleByRatio(400, 500), 200);
}

TEST(AreaGeometryTest, ColumnMetricsShareTheLineAndGuardEveryDivisor) {
    ColumnPitchRule count;
    count.Rule = ColumnPitchRule::Kind::CountMode;
    count.CharsPerLine = 20;
    // Two columns of (10000 - 1000) / 2 with 20 characters each.
    ColumnMetrics metrics = ComputeColumnMetrics(10000, 1, 1000, count);
    EXPECT_EQ(metrics.Gap, 1000);
    EXPECT_EQ(metrics.Width, 4500);
    // The column width divided by the character count: 4500 / 20 = 225.
    EXPECT_EQ(metrics.HalfPitch, 225);
    EXPECT_EQ(metrics.CharsPerLine, 20);

    // A negative width is recomputed once with the gap 100 less, not below 0.
    metrics = ComputeColumnMetrics(150, 2, 150, count);
    // The second argument counts the gaps, so 2 means three columns. 150 - 2 * 150 is negative,
    // the gap drops from 150 to 50, and (150 - 100) / 3 gives 16.
    EXPECT_EQ(metrics.Gap, 50);
    EXPECT_EQ(metrics.Width, (150 - 100) / 3);
    metrics = ComputeColumnMetrics(-300, 1, 40, count);
    // The gap of 40 would fall to -60 and stops at 0. The width is not corrected a second time and
    // stays negative: -300 / 2 = -150.
    EXPECT_EQ(metrics.Gap, 0);
    EXPECT_EQ(metrics.Width, -150);

    // A zero width counts as 1; a zero count and a zero half pitch give no fault.
    count.CharsPerLine = 0;
    metrics = ComputeColumnMetrics(2000, 1, 2000, count);
    EXPECT_EQ(metrics.Width, 1);
    EXPECT_EQ(metrics.HalfPitch, 0);
    EXPECT_EQ(metrics.CharsPerLine, 1);

    ColumnPitchRule block;
    block.Rule = ColumnPitchRule::Kind::BlockPitch;
    block.CharWidth = 400;
    block.BlockPitch = 1024;
    EXPECT_EQ(ComputeColumnMetrics(10000, 1, 1000, block).HalfPitch, 400);
    ColumnPitchRule pitch;
    pitch.Rule = ColumnPitchRule::Kind::PitchMode;
    pitch.CharWidth = 400;
    pitch.Spacing = {1, 100};
    // The half pitch is 400 / 2 + 100 = 300, and the column of 4500 holds 15 of them.
    EXPECT_EQ(ComputeColumnMetrics(10000, 1, 1000, pitch).CharsPerLine, 4500 / 300);
}

TEST(AreaGeometryTest, CharAdvanceGapFillsTheCharactersGridCell) {
    // The area has characters 400 wide on a half pitch of 250. A character of the area's own width
    // takes two half cells, 500, which leaves a gap of 100.
    const CharGrid grid{400, 250, true, {0, 100}};
    struct Case {
        const char* name;
        CharShape shape;
        int32_t gap;
    };
    // A width that matches no simple fraction gets a proportional cell: 250 * 600 * 2 / 400 = 750,
    // less 600 leaves 150. Explicit relative spacing is in 1024ths of the scaled width, so 400 at
    // ratio 500 with 1024 gives 200.
    const Case cases[] = {
        {"own width", {false, 1000, 400, std::nullopt}, 2 * 250 - 400},
        {"half width", {false, 1000, 200, std::nullopt}, 250 - 200},
        {"halved own size", {true, 1000, 400, std::nullopt}, 250 - 200},
        {"double width", {false, 1000, 800, std::nullopt}, 4 * 250 - 800},
        {"other width", {false, 1000, 600, std::nullopt}, 250 * 600 * 2 / 400 - 600},
        {"wider than two cells", {false, 1000, 1200, std::nullopt}, 100 * 1200 / 1024},
        {"explicit absolute", {false, 1000, 600, SpacingPair{1, 77}}, 77},
        {"explicit full relative", {false, 500, 400, SpacingPair{0, 1024}}, 200},
        {"explicit relative", {false, 1000, 400, SpacingPair{0, 512}}, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharAdvanceGap(grid, c.shape), c.gap) << c.name;
    }
    // An area character width below 2 gives no fault.
    EXPECT_EQ(CharAdvanceGap({1, 250, false, {}}, {false, 1000, 300, std::nullopt}), -300);
}

TEST(AreaGeometryTest, NextTabStopFindsTheFirstStopAfterThePosition) {
    // With the flag false, stops count half pitch cells, so these lie at 400, 800 and 1600. An x
    // of 349 rounds to cell 3 and gets 400, while 350 rounds to cell 4, which is itself a stop,
    // and moves on to 800.
    const std::array<int32_t, 3> relative{4, 8, 16};
    struct Case {
        int32_t x;
        int32_t expected;
    };
    // Half pitch 100: x is rounded to its cell; a stop equal to the cell answers the next one.
    const Case relativeCases[] = {{0, 400}, {349, 400}, {350, 800}, {400, 800}, {1000, 1600}};
    for (const Case& c : relativeCases) {
        EXPECT_EQ(NextTabStop(c.x, 100, relative, false, 0), c.expected) << c.x;
    }
    // With the flag true, stops are positions on the line and are not multiplied by the half
    // pitch.
    const std::array<int32_t, 2> absolute{1000, 2500};
    EXPECT_EQ(NextTabStop(1000, 100, absolute, true, 0), 2500);
    // Beyond the last stop: the next multiple of the default width, or x without one.
    EXPECT_EQ(NextTabStop(2600, 100, absolute, true, 800), 3200);
    EXPECT_EQ(NextTabStop(2600, 100, absolute, true, 0), 2600);
    EXPECT_EQ(NextTabStop(700, 0, relative, false, 0), 0);  // a zero half pitch is no fault
}

}  // namespace
}  // namespace vlk
