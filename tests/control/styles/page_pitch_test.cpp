/*
 * Checks the character and line pitch worked out from a document page layout, for the body and for
 * set-ups of two and three columns. The tests start from the default layout, change some fields
 * and compare with numbers that follow from paper size, margins, counts and spacing. Zero counts,
 * a zero character size and extreme stored values must give 0 or a limited result, not a division
 * by zero or an overflow.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "control/styles/page_pitch.h"
#include "tests/control/styles/page_layout_test_support.h"

namespace vlk {
namespace {

// The default layout: A4 with 30 mm margins, a 370 body character at 100 %, relative spacing
// 14/1024, relative line space 600 per mille, characters and lines from the pitch; 80
// characters a line and 40 lines a page when the counts apply.
struct PitchCase {
    const char* what;
    std::function<void(CDocPageLayout&)> change;
    int32_t charPitch;
    int32_t linePitch;
};

TEST(PagePitchTest, BodyPitchesFollowTheSpacingOrTheCounts) {
    using L = CDocPageLayout;
    // From the spacing, half the body size is 185, and 185 * 14 / 1024 = 2.5 more rounds to 188;
    // the line pitch is 370 * 1.6 = 592. From the counts, the free space is divided and cut down:
    // 15000 / 80 = 187 and 23700 / 40 = 592. A split sheet also loses the centre margin of 3000:
    // (21000 - 9000) / 2 / 80 = 75.
    const PitchCase cases[] = {
        {"relative spacing", [](L&) {}, 188, 592},
        {"absolute spacing",
         [](L& l) {
             l.Body.CharSpaceMode = 1;
             l.Body.LineSpaceMode = 1;
         },
         199, 970},
        {"counts", [](L& l) { l.Body.ColumnType = 0; }, 187, 592},
        {"counts, vertical writing",
         [](L& l) {
             l.Body.ColumnType = 0;
             // Vertical writing swaps the sides: 23700 / 80 = 296 and 15000 / 40 = 375.
             l.TextFlow = 1;
         },
         296, 375},
        {"counts, sheet split into left and right",
         [](L& l) {
             l.Body.ColumnType = 0;
             l.DoublePrint = 1;
         },
         75, 592},
        {"counts, sheet split into top and bottom",
         [](L& l) {
             l.Body.ColumnType = 0;
             l.DoublePrint = 2;
         },
         187, 258},
        {"one character a line",
         [](L& l) {
             l.Body.ColumnType = 0;
             l.Body.CharCount = 1;
         },
         15000, 592},
        {"zero counts",
         [](L& l) {
             l.Body.ColumnType = 0;
             l.Body.CharCount = 0;
             l.LineCount = 0;
         },
         0, 0},
    };
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        CDocPageLayout layout = test::DefaultLayout();
        c.change(layout);
        EXPECT_EQ(BodyCharPitch(layout), c.charPitch);
        EXPECT_EQ(BodyLinePitch(layout), c.linePitch);
    }
}

TEST(PagePitchTest, ColumnSetUpsHaveTheirOwnPitch) {
    CDocPageLayout layout = test::DefaultLayout();
    EXPECT_EQ(BlockCharPitch(layout, 2), 0);  // unset by default
    EXPECT_EQ(BlockCharsPerColumn(layout, 2), 0);

    // Two columns: (15000 - 500) / 2 = 7250, and 7250 / 185 = 39 characters. Three columns have
    // two gaps: (15000 - 1200) / 3 = 4600, and 4600 / 370 = 12. A pitch of 1024 adds a full half
    // character, 185 + 185 = 370.
    layout.Block2CharPitch = 0;
    layout.Block2CharGap = 500;
    layout.Block3CharPitch = 1024;
    layout.Block3CharGap = 600;
    EXPECT_EQ(BlockCharPitch(layout, 2), 185);
    EXPECT_EQ(BlockCharsPerColumn(layout, 2), 39);
    EXPECT_EQ(BlockCharPitch(layout, 3), 370);
    EXPECT_EQ(BlockCharsPerColumn(layout, 3), 12);
    layout.TextFlow = 1;
    EXPECT_EQ(BlockCharsPerColumn(layout, 3), 20);

    // A pitch of 0 gives 0 characters instead of a division by zero.
    layout.Body.CharSize = 0;
    EXPECT_EQ(BlockCharPitch(layout, 2), 0);
    EXPECT_EQ(BlockCharsPerColumn(layout, 2), 0);
}

TEST(PagePitchTest, ExtremeStoredValuesStayInRange) {
    CDocPageLayout layout = test::DefaultLayout();
    layout.Body.CharSize = std::numeric_limits<int32_t>::max();
    layout.Body.CharHRatio = 0xFFFF;
    layout.Body.CharVRatio = 0xFFFF;
    layout.Body.CharSpace = std::numeric_limits<int32_t>::max();
    // One below the largest value, because the largest value itself means unset and would give 0.
    layout.Block2CharPitch = std::numeric_limits<int32_t>::max() - 1;
    // A negative paper width leaves no room for text, so the count below may not be positive.
    layout.PaperWidth = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(BlockCharPitch(layout, 2), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(BodyCharPitch(layout), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(BodyLinePitch(layout), std::numeric_limits<int32_t>::max());
    EXPECT_LE(BlockCharsPerColumn(layout, 2), 0);
}

}  // namespace
}  // namespace vlk
