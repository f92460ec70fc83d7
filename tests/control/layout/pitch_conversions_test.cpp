/*
 * Checks the conversions between offsets and counts of pitches or half pitches on a grid made of a
 * pitch, a base, an extra stretch and a frame position. Conversions from int32_t to int32_t run
 * through one table of function pointers, the others are called directly. The later tests cover a
 * grid taken from a line, zero divisors and clamping at the ends of int32_t.
 */
#include <gtest/gtest.h>

#include <limits>

#include "control/layout/pitch_conversions.h"

namespace vlk {
namespace {

constexpr PitchGrid kPlain{10, 1000, 0, 100};      // pitch 10, no spread, frame at 100
// The spread scales by (1000 + 100) / 1000, so an offset of 20 becomes 22.
constexpr PitchGrid kSpread{10, 1000, 100, 0};     // a 10 % spread

TEST(PitchConversionsTest, ConversionsTable) {
    struct Case {
        const char* what;
        PitchGrid grid;
        int32_t (*convert)(const PitchGrid&, int32_t);
        int32_t argument;
        int32_t expected;
    };
    // The frame position comes off before the division: 145 - 100 = 45, which is 4 whole pitches.
    // On the spread grid 108 first shrinks to about 98, hence 9 pitches. In the last case only the
    // 40 of the pitches is stretched, to 44, and the frame's 100 is added as it is.
    const Case cases[] = {
        {"3 half pitches", kPlain, HalfPitchToOffset, 3, 15},
        {"4 half pitches", kPlain, HalfPitchToOffset, 4, 20},
        {"-3 half pitches truncate toward zero twice", kPlain, HalfPitchToOffset, -3, -15},
        {"4 half pitches with a 10 % spread", kSpread, HalfPitchToOffset, 4, 22},
        {"4 pitches from the frame at 100", kPlain, PitchCountToOffset, 4, 140},
        {"offset 145 is 4 whole pitches", kPlain, OffsetToPitchCount, 145, 4},
        {"offset 150 is 5 whole pitches", kPlain, OffsetToPitchCount, 150, 5},
        {"10 pitches with a 10 % spread", kSpread, PitchCountToOffset, 10, 110},
        {"the spread offset 110 back to 10 pitches", kSpread, OffsetToPitchCount, 110, 10},
        {"the spread offset 108 is 9 whole pitches", kSpread, OffsetToPitchCount, 108, 9},
        {"the frame's own stretch is taken off", PitchGrid{10, 1000, 100, 100}, PitchCountToOffset, 4, 144},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.convert(c.grid, c.argument), c.expected) << c.what;
    }
    EXPECT_EQ(GetDoublePitch(kPlain), 20);
}

TEST(PitchConversionsTest, OffsetToHalfPitchIsHalfPitchesWithABiasOfOneUnit) {
    EXPECT_DOUBLE_EQ(OffsetToHalfPitch(kPlain, 15), 3.1);     // (2 * 15 + 1) / 10
    EXPECT_DOUBLE_EQ(OffsetToHalfPitch(kPlain, 0), 0.1);
    EXPECT_DOUBLE_EQ(OffsetToHalfPitch(kPlain, 24), 4.9);
    EXPECT_DOUBLE_EQ(OffsetToHalfPitch(kSpread, 22), 4.1);   // 22 unstretched is 20
    // Round trip: every half-pitch offset converts back to its count (truncated).
    for (int32_t n = 0; n < 50; ++n) {
        EXPECT_EQ(static_cast<int32_t>(OffsetToHalfPitch(kSpread, HalfPitchToOffset(kSpread, n))), n) << n;
    }
}

TEST(PitchConversionsTest, ALinesOwnGridConverts) {
    CALayoutLine line;
    line.Pitch = 10;
    line.PitchBase = 1000;
    line.Segments.resize(2);
    // The two frames differ to show which one is used: 100 + 4 * 10 gives 140, where the second
    // segment would give 540.
    line.Segments[0].FrameLeft = 100;
    line.Segments[1].FrameLeft = 500;
    EXPECT_EQ(PitchCountToOffset(PitchGridOfLine(line), 4), 140);
    EXPECT_EQ(OffsetToPitchCount(PitchGridOfLine(line), 145), 4);
    line.Segments.clear();
    EXPECT_EQ(PitchGridOfLine(line).FrameLeft, 0);
}

TEST(PitchConversionsTest, ZeroPitchOrSpreadFromBadDataNeverDivides) {
    constexpr PitchGrid kZero{0, 0, 0, 100};
    EXPECT_EQ(OffsetToPitchCount(kZero, 145), 0);
    EXPECT_DOUBLE_EQ(OffsetToHalfPitch(kZero, 145), 0.0);
    EXPECT_EQ(HalfPitchToOffset(kZero, 7), 0);
    EXPECT_EQ(PitchCountToOffset(kZero, 4), 100);
    // A base and extra that cancel each other leave offsets unstretched.
    constexpr PitchGrid kCancelling{10, 100, -100, 0};
    EXPECT_EQ(OffsetToPitchCount(kCancelling, 45), 4);
    EXPECT_EQ(StretchOffset(PitchGrid{10, 0, 100, 0}, 45), 45);
}

TEST(PitchConversionsTest, ExtremeValuesClampInsteadOfOverflowing) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const PitchGrid huge{kMax, 1, kMax, kMax};
    EXPECT_EQ(PitchCountToOffset(huge, kMax), kMax);
    EXPECT_EQ(HalfPitchToOffset(huge, kMin), kMin);
    EXPECT_EQ(GetDoublePitch(huge), kMax);
    // kMin divided by -1 is 2^31, one more than int32_t can hold, so the result clamps to kMax.
    EXPECT_EQ(OffsetToPitchCount(PitchGrid{-1, 1, 0, 0}, kMin), kMax);
}

}  // namespace
}  // namespace vlk
