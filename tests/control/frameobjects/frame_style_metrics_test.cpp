// The grid of a frame's text format: pitches and counts by the pitches or by the counts, lines
// stacked across the width in vertical writing, and stored values that would divide by zero or
// overflow held to sound answers.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "control/frameobjects/frame_style_metrics.h"
#include "control/styles/frame_text_format.h"

namespace vlk {
namespace {

// A 10.5 mm character (1050) at 100 % in a frame with 1 mm margins all round.
CFrameTextFormat Format() {
    CFrameTextFormat format;
    InitBoxTextLayoutStyle(format);
    for (int32_t& margin : format.FrameValues) margin = 100;
    format.TextFlow = 0;
    format.Format.CharSize = 1050;
    format.Format.CharHRatio = 100;
    format.Format.CharVRatio = 100;
    format.Format.LineSpaceMode = 0;
    format.Format.LineSpace = 500;
    format.Format.CharSpaceMode = 0;
    format.Format.CharSpace = 0;
    return format;
}

TEST(FrameStyleMetricsTest, ThePitchesRuleTheGridAndTheCountsFollow) {
    CFrameTextFormat format = Format();
    format.Format.ColumnType = 1;
    const FrameBoxSize size{10200, 5200};  // inner 10000 x 5000
    ASSERT_TRUE(PitchesRuleGrid(format));
    EXPECT_EQ(CharRunLength(format, size), 10000);
    EXPECT_EQ(LineStackLength(format, size), 5000);
    // Height 1050 with half of it as spacing: 1575 a line; 5000 = 3 x 1575 + 275, and 275 is no
    // more than a character: three lines.
    EXPECT_EQ(FrameLinePitch(format, size), 1575);
    EXPECT_EQ(FrameLineCount(format, size), 3);
    // A half-width character is 525 wide; the count is twice the run over a full character's
    // pitch (1050): 19.
    EXPECT_EQ(FrameCharPitch(format, size), 525);
    EXPECT_EQ(FrameCharCount(format, size), 19);

    format.Format.LineSpaceMode = 1;  // 5 mm absolute
    EXPECT_EQ(FrameLinePitch(format, size), 1550);
    format.Format.CharSpaceMode = 1;
    format.Format.CharSpace = 100;
    EXPECT_EQ(FrameCharPitch(format, size), 625);

    // 1550 is 147 % of the 1050 size; 625 is 119 % of half of it (525).
    EXPECT_EQ(LinePitchPercent(format, size), 147);
    EXPECT_EQ(CharPitchPercent(format, size), 119);

    format.TextFlow = 1;  // vertical writing: lines stacked across the width
    EXPECT_EQ(CharRunLength(format, size), 5000);
    EXPECT_EQ(LineStackLength(format, size), 10000);
}

TEST(FrameStyleMetricsTest, TheCountsRuleTheGridAndThePitchesShareTheFrame) {
    CFrameTextFormat format = Format();
    format.Format.ColumnType = 0;
    format.Format.CharCount = 20;
    format.LineCount = 4;
    const FrameBoxSize size{10200, 5200};
    EXPECT_EQ(FrameCharCount(format, size), 20);
    EXPECT_EQ(FrameLineCount(format, size), 4);
    EXPECT_EQ(FrameLinePitch(format, size), (5000 + 1050) / 4);
    EXPECT_EQ(FrameCharPitch(format, size), (10000 - 1050 * 20 / 2) / 20 + 525 - 1);
    format.LineCount = 1;
    format.Format.CharCount = 1;
    EXPECT_EQ(FrameLinePitch(format, size), 5000) << "one line takes the whole stack";
    EXPECT_EQ(FrameCharPitch(format, size), 10000);
}

// Counts of 0, a zero pitch and values at the ends of their ranges from a damaged file.
TEST(FrameStyleMetricsTest, DamagedValuesGiveBoundedAnswers) {
    CFrameTextFormat format = Format();
    format.Format.ColumnType = 0;
    format.Format.CharCount = 0;
    format.LineCount = 0;
    const FrameBoxSize size{10200, 5200};
    EXPECT_EQ(FrameLinePitch(format, size), 0);
    EXPECT_EQ(FrameCharPitch(format, size), 0);

    format.Format.ColumnType = 1;
    format.Format.CharSize = 0;
    format.Format.LineSpaceMode = 1;
    format.Format.LineSpace = 0;
    format.Format.CharSpaceMode = 1;
    format.Format.CharSpace = 0;
    EXPECT_EQ(FrameLineCount(format, size), 0) << "a zero pitch holds no lines";
    EXPECT_EQ(FrameCharCount(format, size), 0);
    EXPECT_EQ(LinePitchPercent(format, size), 0) << "no size to measure against";
    EXPECT_EQ(CharPitchPercent(format, size), 0);

    format.Format.CharSize = INT32_MAX;
    format.Format.CharHRatio = 0xFFFF;
    format.Format.CharVRatio = 0xFFFF;
    format.Format.LineSpaceMode = 0;
    format.Format.LineSpace = INT32_MAX;
    format.Format.CharSpaceMode = 0;
    format.Format.CharSpace = INT32_MAX;
    EXPECT_EQ(FrameLinePitch(format, size), INT32_MAX) << "held within 32 bits";
    EXPECT_EQ(FrameCharPitch(format, size), INT32_MAX);
    EXPECT_EQ(FrameCharCount(format, size), 0);
    EXPECT_EQ(FrameLineCount(format, {INT32_MIN, INT32_MIN}), 0);
    EXPECT_EQ(CharRunLength(format, {INT32_MIN, 0}), INT32_MIN) << "held, not wrapped";
    format.Format.CharSize = 1;
    EXPECT_EQ(LinePitchPercent(format, size), INT32_MAX) << "held within 32 bits";
}

// The check a layout box's new text format passes before it is applied.
TEST(FrameStyleMetricsTest, TheGridHoldsTextWhenACharacterFitsBothWays) {
    const CFrameTextFormat format = Format();  // 1050 a character, 1 mm margins
    struct Case {
        FrameBoxSize size;
        bool holds;
    };
    const Case cases[] = {
        {{10200, 5200}, true},
        {{1250, 1250}, true},     // exactly one character each way
        {{1249, 5200}, false},    // a line shorter than a character
        {{10200, 1249}, false},   // no room for a line
        {{200, 200}, false},      // nothing inside the margins
        {{INT32_MIN, INT32_MIN}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridHoldsText(format, c.size), c.holds) << c.size.Width << " x " << c.size.Height;
    }
    CFrameTextFormat empty = Format();
    empty.Format.CharSize = 0;
    EXPECT_FALSE(GridHoldsText(empty, {200, 200})) << "a zero character still needs some room";
}

}  // namespace
}  // namespace vlk
