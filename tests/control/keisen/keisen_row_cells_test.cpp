#include <gtest/gtest.h>

#include <string>

#include "control/keisen/keisen_row_cells.h"
#include "control/textstore/code48_item.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

// A row "pp" [cell 2..8] "ab" [cell 8..14 with text "t"] "cd" [cell 16..20] "\n" in the body.
class KeisenRowCellsTest : public ::testing::Test {
protected:
    KeisenRowCellsTest() {
        CTextStore& body = document.Body();
        test::Append(body, u"ppabcd\n");
        CCode48Item items(&body);
        EXPECT_EQ(items.Insert(6, 16, 20, 255, 0, 0, nullptr, nullptr), 12);
        EXPECT_EQ(items.Insert(4, 8, 14, 1, 0, 1, u"t", nullptr), 14);
        EXPECT_EQ(items.Insert(2, 2, 8, 255, 2, 0, nullptr, nullptr), 12);
    }

    test::TestDocument document;
    CKeisenRowCells cells;
};

TEST_F(KeisenRowCellsTest, TheCellItemsOfTheRowGiveItsCells) {
    ASSERT_EQ(cells.Load(document.Body(), 0, document.Body().GetCount()), 1);
    ASSERT_EQ(cells.GetCount(), 3);
    const KeisenRowCell& first = *cells.GetCell(0);
    EXPECT_EQ(first.ItemPos, 2);
    EXPECT_EQ(first.TextStart, 14);
    EXPECT_EQ(first.TextEnd, 16);
    EXPECT_EQ(first.Header, (KeisenCellHeader{2, 8, 255, KeisenCellHeader::kContinuesAbove, 0}));
    EXPECT_EQ(cells.GetCell(1)->Header, (KeisenCellHeader{8, 14, 1, KeisenCellHeader::kHasText, 1}));
    // The last cell's text runs to the row's end, the end mark excluded.
    EXPECT_EQ(cells.GetCell(2)->TextEnd, document.Body().GetCount() - 1);
    EXPECT_EQ(cells.GetCell(3), nullptr);

    EXPECT_EQ(cells.FindCellOfPosition(0), -1);
    EXPECT_EQ(cells.FindCellOfPosition(15), 0);
    EXPECT_EQ(cells.FindCellOfPosition(16), 1);
    EXPECT_EQ(cells.FindCellOfPosition(document.Body().GetCount() - 2), 2);
    EXPECT_EQ(cells.FindCellOfColumn(8), 1);
    EXPECT_EQ(cells.FindCellOfColumn(15), -1);
}

TEST_F(KeisenRowCellsTest, ADamagedItemEndsTheWalkAndABadRangeKeepsNoCells) {
    // An item whose stored length runs past the text stops the walk before the third cell.
    CTextStore& body = document.Body();
    const std::u16string damaged{u'\x1C', u'\x10', u'\xFFF0', u'\x0', u'\x1F'};
    ASSERT_EQ(body.InsertChars(16, static_cast<int32_t>(damaged.size()), damaged.data()), 5);
    ASSERT_EQ(cells.Load(body, 0, body.GetCount()), 1);
    EXPECT_EQ(cells.GetCount(), 1);

    EXPECT_EQ(cells.Load(body, -1, 4), 0);
    EXPECT_EQ(cells.Load(body, body.GetCount(), body.GetCount() + 4), 0);
    EXPECT_EQ(cells.Load(body, 4, 3), 0);
    EXPECT_EQ(cells.GetCount(), 0);
}

}  // namespace
}  // namespace vlk
