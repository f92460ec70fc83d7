/*
 * Checks how a half position is resolved to a table cell, both on a cell and in the gaps around
 * it. The fixture stores three cells as items between the characters of a small text, the test
 * loads them into a cell list, and the grid, given only a width, searches that list.
 */
#include <gtest/gtest.h>

#include <limits>

#include "control/keisen/keisen_row_cells.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/textstore/code48_item.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

// A row of 20 half positions: "pp" [cell 2..8] "ab" [cell 8..14 with text "t"] "cd" [cell 16..20]
// "\n" in the body.
class KeisenGridCellsTest : public ::testing::Test {
protected:
    KeisenGridCellsTest() {
        CTextStore& body = document.Body();
        test::Append(body, u"ppabcd\n");
        CCode48Item items(&body);
        // Inserted from the back to the front: each item shifts only the text behind it, so 4 and
        // 2 still count plain characters.
        EXPECT_EQ(items.Insert(6, 16, 20, 255, 0, 0, nullptr, nullptr), 12);
        EXPECT_EQ(items.Insert(4, 8, 14, 1, 0, 1, u"t", nullptr), 14);
        EXPECT_EQ(items.Insert(2, 2, 8, 255, 2, 0, nullptr, nullptr), 12);
        EXPECT_EQ(grid.Resize(20), 1);
    }

    test::TestDocument document;
    CKeisenLineGrid grid;
    CKeisenRowCells cells;
};

TEST_F(KeisenGridCellsTest, CellsAtAHalfPositionAnswerTheCellBeforeAGapOrTheDefault) {
    ASSERT_EQ(cells.Load(document.Body(), 0, document.Body().GetCount()), 1);
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t x;
        int32_t first;     // FindCellAtColumn
        int32_t orEndEnd;  // FindCellAtColumnOrEnd
    };
    // 15 lies in the gap between 14 and 16: the first lookup answers the cell before it, 8..14,
    // the second the cell after it, 16..20.
    for (const Case& c : {Case{0, kMin, 8}, Case{2, 2, 8}, Case{13, 8, 14}, Case{15, 8, 20}, Case{19, 16, 20},
                          Case{20, kMin, kMax}, Case{-1, kMin, kMax}}) {
        EXPECT_EQ(grid.FindCellAtColumn(cells, c.x).First, c.first) << c.x;
        EXPECT_EQ(grid.FindCellAtColumnOrEnd(cells, c.x).End, c.orEndEnd) << c.x;
    }
    EXPECT_EQ(grid.FindCellAtColumn(cells, 20), KeisenCellHeader{});
    // Past the last cell the second lookup answers an open range from 20 on, not the default
    // header.
    EXPECT_EQ(grid.FindCellAtColumnOrEnd(cells, 20).First, 20);

    cells.Clear();
    EXPECT_EQ(grid.FindCellAtColumn(cells, 5), KeisenCellHeader{});
}

}  // namespace
}  // namespace vlk
