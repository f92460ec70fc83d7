// The page point's grid arithmetic: snapping to a step, and the cells of a free zone.
#include <gtest/gtest.h>

#include <cstdint>

#include "control/editing/point_grid.h"

namespace vlk::point_grid {
namespace {

// Checks the grid arithmetic on plain integers, with no document behind it. Rounding and flooring
// to a step run side by side on the same values. Zone cells are tested first through the search
// that divides a zone, then through the lookup that takes the cell before, at or after a point.
TEST(PointGridTest, SnappingRoundsAwayFromZeroAndFloorsTowardsMinusInfinity) {
    struct Case {
        int32_t value;
        int32_t step;
        int32_t rounded;
        int32_t floored;
    };
    // A half goes outward, so -150 gives -200, while -149 rounds to -100 but floors to -200. A
    // step of zero or less leaves the value alone. Flooring INT32_MIN would need -2147483700,
    // which does not fit, so the value itself comes back.
    const Case cases[] = {
        {149, 100, 100, 100}, {150, 100, 200, 100},    {-151, 100, -200, -200}, {-150, 100, -200, -200},
        {-149, 100, -100, -200}, {0, 100, 0, 0},       {7, 0, 7, 7},            {7, -3, 7, 7},
        {INT32_MAX, 100, 2147483600, 2147483600},      {INT32_MIN, 100, -2147483600, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " by " << c.step);
        EXPECT_EQ(RoundToMultiple(c.value, c.step), c.rounded);
        EXPECT_EQ(FloorToMultiple(c.value, c.step), c.floored);
    }
}

TEST(PointGridTest, AZoneIsDividedIntoEvenCellsOfAboutTheCellWidth) {
    ZoneCell cell;
    ASSERT_TRUE(FindZoneCell(25, 100, 30, cell));  // three cells: [0, 33), [33, 66), [66, 100)
    EXPECT_EQ(cell.start, 0);
    EXPECT_EQ(cell.end, 33);
    EXPECT_EQ(cell.afterNext, 66);
    ASSERT_TRUE(FindZoneCell(99, 100, 30, cell));
    EXPECT_EQ(cell.number, 2);
    // afterNext is the end of the following cell, 66 for the first; the last cell has none after
    // it, so the zone's end stands in.
    EXPECT_EQ(cell.afterNext, 100);
    ASSERT_TRUE(FindZoneCell(5, 20, 30, cell)) << "a zone narrower than a cell is one cell";
    EXPECT_EQ(cell.end, 20);
    EXPECT_FALSE(FindZoneCell(100, 100, 30, cell));
    EXPECT_FALSE(FindZoneCell(-1, 100, 30, cell));
    EXPECT_FALSE(FindZoneCell(5, 100, 0, cell)) << "a line without a character width has no cells";
}

TEST(PointGridTest, ZoneCellKindsTakeTheCellBeforeAtOrAfterThePoint) {
    struct Case {
        const char* name;
        int32_t x;
        int32_t kind;
        int32_t split;
        bool found;
        int32_t start;
        int32_t size;
    };
    // A split of -1 means none. With a split at 60, point 70 lies in [60, 100), too narrow for two
    // cells of 30 and so one of 40; point 40 lies in [0, 60), two cells of 30, and takes the
    // second.
    const Case cases[] = {
        {"the cell itself", 40, kCellAt, -1, true, 33, 33},
        {"the cell before", 40, kCellBefore, -1, true, 0, 33},
        {"the cell after", 40, kCellAfter, -1, true, 66, 34},
        {"nothing before the first cell", 10, kCellBefore, -1, false, 0, 0},
        {"nothing after the last cell", 90, kCellAfter, -1, false, 0, 0},
        {"beyond the zone: before takes its end", 150, kCellBefore, -1, true, 66, 34},
        {"beyond the zone the cell itself is refused", 150, kCellAt, -1, false, 0, 0},
        {"before the zone only the cell after counts, from 0", -5, kCellAfter, -1, true, 33, 33},
        {"before the zone the cell itself is refused", -5, kCellAt, -1, false, 0, 0},
        {"a split divides the part after it on its own", 70, kCellAt, 60, true, 60, 40},
        {"a split divides the part before it on its own", 40, kCellAt, 60, true, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t start = -1;
        int32_t size = -1;
        ASSERT_EQ(GetZoneCell(c.x, 100, 30, c.kind, c.split, start, size), c.found);
        if (!c.found) continue;
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(size, c.size);
    }
}

}  // namespace
}  // namespace vlk::point_grid
