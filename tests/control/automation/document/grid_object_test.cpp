// The grid object over a real tile: each member is its word of the pane's grid block.

#include "control/automation/document/grid_object.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "control/view/panes/view_settings.h"
#include "tests/control/automation/document/pane_setup_fixture.h"

namespace automation_test {
namespace {

using vlk::CGridSettings;
using vlk::test::Bool;
using vlk::test::Double;
using vlk::test::Long;

using GridObjectTest = PaneSetupTest;

// Each row puts a number by name, then checks it in the tile's block and through the member's own
// get. Checking both sides catches a put and a get that are wrong in the same way and would still
// agree with each other.
TEST_F(GridObjectTest, NumbersAreTheirWordsOneBasedWhereShownSo) {
    struct Case {
        const char16_t* name;
        // A pointer to member lets one loop compare a different word of the block for each name.
        int32_t CGridSettings::*word;
        int32_t put;
        int32_t held;
    };
    // Pattern and Unit are shown one above the held word, so putting 4 as Unit stores 3 and reads
    // back as 4. The other words are stored as put.
    const Case cases[] = {
        {u"Pattern", &CGridSettings::pattern, 1, 0},       {u"Unit", &CGridSettings::unit, 4, 3},
        {u"LCVInterval", &CGridSettings::lcVInterval, 7, 7}, {u"LCHInterval", &CGridSettings::lcHInterval, 8, 8},
        {u"VSnapDivide", &CGridSettings::vSnapDivide, 2, 2}, {u"HSnapDivide", &CGridSettings::hSnapDivide, 3, 3},
        {u"LCVSnapDivide", &CGridSettings::lcVSnapDivide, 5, 5},
        {u"LCHSnapDivide", &CGridSettings::lcHSnapDivide, 6, 6},
    };
    kelto::CDispatchPart& grid = Grid(Image());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << NameOf(c.name) << " " << c.put);
        Put(grid, c.name, {Long(c.put)});
        EXPECT_EQ(Tile().Grid().*c.word, c.held);
        EXPECT_EQ(Get(grid, c.name).ToLong(), c.put);
    }
    // Shown one above the held, held to the 32-bit range.
    Put(grid, u"Pattern", {Long(INT32_MIN)});
    // One below INT32_MIN does not fit, so the word stays at INT32_MIN instead of wrapping to a
    // large positive number. The get still adds one, so this put does not read back as itself.
    EXPECT_EQ(Tile().Grid().pattern, INT32_MIN);
    EXPECT_EQ(Get(grid, u"Pattern").ToLong(), INT32_MIN + 1);
    Put(grid, u"Color", {Long(0x00FF00)});
    EXPECT_EQ(Tile().Grid().color, 0x00FF00u);
    EXPECT_EQ(Get(grid, u"Color").ToLong(), 0x00FF00);
}

// The member shows 1 or 2 while the word holds 1 or 0. A put of 3 therefore stores 0 and reads
// back as 2, not 3.
TEST_F(GridObjectTest, SnapModeIsOneWhenSetAndTwoOtherwise) {
    kelto::CDispatchPart& grid = Grid(Image());
    EXPECT_EQ(Get(grid, u"SnapMode").ToLong(), 2);
    Put(grid, u"SnapMode", {Long(1)});
    EXPECT_EQ(Tile().Grid().snapMode, 1);
    EXPECT_EQ(Get(grid, u"SnapMode").ToLong(), 1);
    Put(grid, u"SnapMode", {Long(3)});
    EXPECT_EQ(Tile().Grid().snapMode, 0);
    EXPECT_EQ(Get(grid, u"SnapMode").ToLong(), 2);

    Put(grid, u"IsAdjustMargin", {Bool(true)});
    EXPECT_EQ(Tile().Grid().isAdjustMargin, 1);
    // Only non-zero is asked for, so the test does not depend on which number stands for true.
    EXPECT_NE(Get(grid, u"IsAdjustMargin").ToLong(), 0);
}

// Intervals are millimetres held in hundredths, truncated toward zero.
TEST_F(GridObjectTest, IntervalsKeepWholeHundredths) {
    kelto::CDispatchPart& grid = Grid(Print());
    struct Case {
        const char16_t* name;
        int32_t CGridSettings::*word;
        double put;
        int32_t held;
    };
    // 5.257 mm gives 525.7 and is held as 525. The negative case tells truncation from rounding
    // down: -250.9 becomes -250, not -251. 1e12 is beyond the word and is held at INT32_MAX.
    const Case cases[] = {{u"VInterval", &CGridSettings::vInterval, 5.257, 525},
                          {u"HInterval", &CGridSettings::hInterval, 8.0, 800},
                          {u"HInterval", &CGridSettings::hInterval, -2.509, -250},
                          {u"VInterval", &CGridSettings::vInterval, 1e12, INT32_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << NameOf(c.name) << " " << c.put);
        Put(grid, c.name, {Double(c.put)});
        EXPECT_EQ(Tile().Grid().*c.word, c.held);
        // The get answers from the held word, so 5.257 comes back as 5.25.
        EXPECT_DOUBLE_EQ(Get(grid, c.name).ToDouble(), c.held / 100.0);
    }
}

}  // namespace
}  // namespace automation_test
