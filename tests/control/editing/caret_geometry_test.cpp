/*
 * Checks the arithmetic behind caret positions: an item's remembered x is its start plus half its
 * width rounded up, capped at 100, and a half-cell coordinate splits into an item and a half.
 */
#include "control/editing/caret_geometry.h"

#include <gtest/gtest.h>

namespace vlk {
namespace {

TEST(CaretGeometry, RememberedXAimsAtTheItemsMiddleAtMost100In) {
    EXPECT_EQ(RememberedX(1000, 300), 1100);
    EXPECT_EQ(RememberedX(1000, 9), 1005);
    EXPECT_EQ(RememberedX(1000, 0), 1000);
    EXPECT_EQ(RememberedX(1000, 200), 1100);
}

TEST(CaretGeometry, HalfCellSplit) {
    struct Case {
        int32_t coordinate;
        int32_t item;
        int32_t half;
    };
    // From 1 on, coordinates pair up per item: 1 and 2 are the halves of item 0, and 8 is item 3,
    // half 1; 0 stays at item 0.
    const Case cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 1, 0}, {8, 3, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        const HalfCell cell = SplitHalfCellCoordinate(c.coordinate);
        EXPECT_EQ(cell.Item, c.item) << c.coordinate;
        EXPECT_EQ(cell.Half, c.half) << c.coordinate;
    }
}

}  // namespace
}  // namespace vlk
