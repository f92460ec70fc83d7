#include "control/editing/caret_columns.h"

#include <gtest/gtest.h>

namespace vlk {
namespace {

TEST(CaretColumns, TabRunsToTheNextStop) {
    struct Case {
        int32_t sum;
        int32_t width;
        int32_t columns;
    };
    const Case cases[] = {
        {3, 4, 1}, {4, 4, 4}, {0, 4, 4}, {5, 4, 3}, {7, 8, 1},
        {3, 0, 1}, {3, -2, 1},  // no width: one column, no division
        {-1, 4, 1},             // a negative running sum still ends at a stop
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TabColumns(c.sum, c.width), c.columns) << c.sum << " " << c.width;
    }
}

TEST(CaretColumns, TabWidthOfAnAbsoluteUnitIsInHalfPitches) {
    EXPECT_EQ(TabWidthInColumns(4, false, 0), 4);
    EXPECT_EQ(TabWidthInColumns(704, true, 351), 4);  // half pitch 176
    EXPECT_EQ(TabWidthInColumns(704, true, 0), 0);    // no pitch: no width, no division
    EXPECT_EQ(TabColumns(2, TabWidthInColumns(704, true, -1)), 1);
}

TEST(CaretColumns, UnitWidths) {
    struct Case {
        uint16_t unit;
        bool marked;
        int32_t columns;
    };
    const Case cases[] = {
        {u'a', false, 1},    {u'\u3042', false, 2}, {u'\uFF71', false, 1},  // half-width kana
        {0xFFFF, false, 1},  {0xFFFF, true, 1},     {u'a', true, 4},
        {4, false, 1},       {10, false, 2},        {16, false, 2},
        {15, false, 1},      {9, false, 1},         // a tab at column 3 of width 4
        {0xD800, false, 1},  // a lone surrogate has no code page form
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitColumns(c.unit, c.marked, 3, 4), c.columns) << c.unit;
    }
}

}  // namespace
}  // namespace vlk
