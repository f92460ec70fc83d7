#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/keisen/keisen_row_cells.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/textstore/attr_block.h"
#include "tests/control/tablerows/ruled_row_fixture.h"

namespace vlk {
namespace {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// Row 0 of the body: a ruled-table row closed below (its last cell holding "ab") in front of
// the paragraph "next"; the grid stands on it. n: the grid's half positions across a row.
class KeisenLineGridCellsEditTest : public testing::RuledRowFixture {
protected:
    void SetUp() override {
        RuledRowFixture::SetUp();
        SetBodyText(u"abcd\nnext\n");
        cursor = std::make_unique<CParaCursor>(State());
        StandOnRow(0);
        n = grid.GetCount();
        ASSERT_GE(n, 40);
    }
    // The grid bound afresh and standing on the row.
    void StandOnRow(int32_t row) {
        ASSERT_EQ(grid.BindToDrawer(*cursor, cursor->GetParaLayoutKey(0), 0), 1);
        ASSERT_EQ(grid.SetRowWhole(row, true, false), 1);
    }
    void MakeRowOfCells(const std::vector<testing::RuledCell>& cells) {
        SetBodyWithRow(u"", cells, true, u"next\n");
        ASSERT_GT(BodyArea()->Table().GetLineCellCount(0), 0);
        StandOnRow(0);
        ASSERT_EQ(grid.GetCount(), n);
    }
    void MakeRow(const Ranges& ranges) {
        std::vector<testing::RuledCell> cells;
        for (const auto& [first, end] : ranges) cells.push_back({static_cast<uint16_t>(first), static_cast<uint16_t>(end)});
        cells.back().Text = u"ab";
        MakeRowOfCells(cells);
    }
    CKeisenRowCells RowCells() {
        CKeisenRowCells cells;
        EXPECT_EQ(grid.LoadRowCells(cells), 1);
        return cells;
    }
    Ranges Cells() {
        const CKeisenRowCells cells = RowCells();
        Ranges out;
        for (int32_t i = 0; i < cells.GetCount(); ++i) out.emplace_back(cells.GetCell(i)->Header.First, cells.GetCell(i)->Header.End);
        return out;
    }
    std::u16string RowText() {
        std::u16string text;
        for (int32_t i = 0; i + 1 < Body()->GetCount(); ++i) {
            const char16_t unit = Body()->GetChar(i);
            if (unit >= u'a' && unit <= u'z') text.push_back(unit);
        }
        return text;
    }

    std::unique_ptr<CParaCursor> cursor;
    CKeisenLineGrid grid;
    int32_t n = 0;
};

TEST_F(KeisenLineGridCellsEditTest, WideningMovesAndGrowsTheCellsAtAndAfterTheColumn) {
    MakeRow({{2, 8}, {8, 14}, {16, n}});
    ASSERT_EQ(grid.WidenCells(10, 4), 1);
    // The last cell moves only its first; the cell holding 10 grows; the first stays.
    EXPECT_EQ(Cells(), (Ranges{{2, 8}, {8, 18}, {20, n}}));
    EXPECT_EQ(grid.WidenCellsWithCell(0, 2, {2, 4, 0, 0}), 1);
    EXPECT_EQ(Cells(), (Ranges{{2, 4}, {4, 10}, {10, 20}, {22, n}}));
}

TEST_F(KeisenLineGridCellsEditTest, AnOnlyCellTooNarrowAfterWideningIsEmptied) {
    MakeRow({{4, n}});
    ASSERT_EQ(grid.WidenCells(0, n - 5), 1);
    EXPECT_EQ(Cells(), (Ranges{{0, 0}}));
    // An empty cell takes the range of a widening with a cell.
    ASSERT_EQ(grid.WidenCellsWithCell(0, 2, {3, 9, 0, 0}), 1);
    EXPECT_EQ(Cells(), (Ranges{{3, 9}}));
}

TEST_F(KeisenLineGridCellsEditTest, NarrowingThatRemovesEveryCellLeavesAnEmptyCell) {
    MakeRow({{2, 8}, {8, 14}});
    ASSERT_EQ(grid.RemoveColumns(0, n), 1);
    EXPECT_EQ(Cells(), (Ranges{{0, 0}}));
    EXPECT_EQ(RowText(), u"next") << "the removed cells take their texts; the row's end and the next row stay";
}

TEST_F(KeisenLineGridCellsEditTest, BoundariesMoveBetweenNeighbouringCells) {
    struct Case {
        const char* name;
        int (CKeisenLineGrid::*move)(int32_t, int32_t);
        int32_t a;
        int32_t b;
        Ranges after;
    };
    const Case cases[] = {
        {"plain", &CKeisenLineGrid::MoveBoundary, 9, 2, {{2, 11}, {11, 16}}},
        {"plain, the right cell used up", &CKeisenLineGrid::MoveBoundary, 9, 7, {{2, 16}}},
        {"end only", &CKeisenLineGrid::MoveBoundaryEndOnly, 9, 3, {{2, 12}, {9, 16}}},
        {"end only, used up", &CKeisenLineGrid::MoveBoundaryEndOnly, 9, -7, {{9, 16}}},
        {"keep start", &CKeisenLineGrid::MoveBoundaryKeepStart, 9, -8, {{1, 16}}},
        {"checked", &CKeisenLineGrid::MoveBoundaryChecked, 9, -2, {{2, 7}, {7, 16}}},
    };
    for (const Case& c : cases) {
        MakeRow({{2, 9}, {9, 16}});
        EXPECT_EQ((grid.*c.move)(c.a, c.b), 1) << c.name;
        EXPECT_EQ(Cells(), c.after) << c.name;
    }
    // A boundary moved with a new cell: the cell item goes before the moved cell.
    MakeRow({{2, 9}, {9, 16}});
    ASSERT_EQ(grid.MoveBoundaryWithCell(9, 3, {9, 12, 0, 0}), 1);
    EXPECT_EQ(Cells(), (Ranges{{2, 9}, {9, 12}, {12, 16}}));
    MakeRow({{2, 9}, {9, 16}});
    ASSERT_EQ(grid.MoveBoundaryEndWithCell(9, -3, {6, 9, 0, 0}), 1);
    EXPECT_EQ(Cells(), (Ranges{{2, 6}, {6, 9}, {9, 16}}));
}

TEST_F(KeisenLineGridCellsEditTest, TheCellsStartAfterTheRowsAttributeBlock) {
    MakeRow({{2, 9}});
    const char16_t value = 1;
    for (const int32_t para : {0, 1}) {
        ASSERT_EQ(cursor->SeekPara(para), para);
        ASSERT_EQ(cursor->SetParaAttrValue(37, 1, &value, false), 1);
    }
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    // The table row's text starts at its first cell item; its cells start with the row.
    StandOnRow(0);
    EXPECT_EQ(grid.GetTextStart(), RowCells().GetCell(0)->ItemPos);
    EXPECT_EQ(grid.GetCellsStart(), grid.GetFirstChar());
    // A paragraph about to become a row: both after its attribute block, at its text.
    ASSERT_EQ(grid.SetRowWhole(1, true, false), 1);
    EXPECT_GT(grid.GetTextStart(), grid.GetFirstChar());
    EXPECT_EQ(Body()->GetChar(grid.GetTextStart()), u'n');
    EXPECT_EQ(grid.GetCellsStart(), grid.GetTextStart());
    CKeisenLineGrid unbound;
    EXPECT_EQ(unbound.GetTextStart(), -1);
    EXPECT_EQ(unbound.GetError(), CKeisenLineGrid::kErrorSpan);
}

TEST_F(KeisenLineGridCellsEditTest, NewRowsTakeTheSettingsOfTheRowsParagraph) {
    const char16_t value = 7;
    ASSERT_EQ(cursor->SeekPara(1), 1);
    ASSERT_EQ(cursor->SetParaAttrValue(37, 1, &value, false), 1);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    ASSERT_EQ(grid.SetRowWhole(1, true, false), 1);
    const int32_t start = grid.GetFirstChar();
    const int32_t before = Body()->GetCount();
    const int32_t block = grid.GetTextStart() - start;  // the block with key 37

    EXPECT_EQ(grid.InsertRows(false, -1, 0, false), 0);
    ASSERT_EQ(grid.InsertRows(false, 2, 1, true), 1);
    ASSERT_EQ(Body()->GetCount(), before + 2 * (block + 1));
    // Each new row: a copy of the settings, then its paragraph mark; the row follows them.
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t at = start + row * (block + 1);
        EXPECT_EQ(Body()->GetChar(at), 0x1C) << row;
        if (row < 2) { EXPECT_EQ(Body()->GetChar(at + block), u'\n') << row; }
    }
    EXPECT_EQ(Body()->GetChar(start + 3 * block + 2), u'n');
}

TEST_F(KeisenLineGridCellsEditTest, RemovingTheTableMarkingKeepsTheCellTexts) {
    MakeRow({{2, 9}, {9, 16}});
    ASSERT_GT(grid.Store(), 0);
    ASSERT_EQ(grid.RemoveTableMarking(), 1);
    EXPECT_EQ(Body()->GetCount(), 9 + CAttrBlock::kEmptyLength) << "the emptied attribute block, the texts, their breaks and the end mark";
    EXPECT_TRUE(Cells().empty());
    EXPECT_EQ(RowText(), u"abnext");
    EXPECT_EQ(grid.Load(), 0);
    // A line that is not a table row has no anchors to move here.
    EXPECT_EQ(grid.MoveAnchorsDown(), 1);
    EXPECT_FALSE(grid.GetAnchorsMoved());
}

TEST_F(KeisenLineGridCellsEditTest, ANewRowCopiesTheCellsAboveWithoutTheirTexts) {
    // Row 0: three cells, the second with alignment 2 and an item text, the third continuing the
    // cell above it; row 1 is the paragraph "next".
    MakeRowOfCells({{0, 6, u"ab"}, {.First = 6, .End = 12, .Text = u"cd", .Align = 2, .ItemText = u"xy"}, {.First = 12, .End = 20, .Flags = 2}});
    const CKeisenRowCells above = RowCells();
    ASSERT_EQ(above.GetCount(), 3);
    ASSERT_EQ(grid.SetRowWhole(1, true, false), 1);

    int32_t index = -1;
    EXPECT_EQ(grid.FindCellOverlapping(0, 7, 9, index, false), above.GetCell(1)->ItemPos);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(grid.FindCellOverlapping(0, 20, 30, index, false), -1);
    EXPECT_EQ(grid.FindCellOverlapping(1, 0, 30, index, false), -1) << "row 1 is no table row";
    EXPECT_EQ(grid.GetCellFlagsFromAbove(0, 13, 14, 1), 2) << "the third cell continues the cell above it";

    const std::vector<KeisenColumnRange> ranges{{0, 6, 0, 0}, {6, 12, 0, 0}, {12, 20, 0, 0}, {20, 24, 0, 0}};
    const int32_t length = Body()->GetCount();
    const int32_t inserted = grid.CreateCellItems(ranges, 1);
    EXPECT_EQ(inserted, Body()->GetCount() - length) << "the row-start code and four items";
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    ASSERT_EQ(grid.SetRowWhole(0, true, false), 1);
    ASSERT_EQ(grid.SetRowWhole(1, true, false), 1);
    CKeisenRowCells cells;
    ASSERT_EQ(grid.LoadRowCells(cells), 1);
    ASSERT_EQ(cells.GetCount(), 4);
    const KeisenCellHeader expected[] = {{0, 6, 255, 0, 0}, {6, 12, 2, 0, 0}, {12, 20, 255, 2, 0}, {20, 24, 255, 0, 0}};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(cells.GetCell(i)->Header, expected[i]) << i;
    EXPECT_EQ(Body()->GetChar(cells.GetCell(3)->TextStart), 14) << "the row-start code follows the items";

    // The first row gets none.
    ASSERT_EQ(grid.SetRowWhole(0, true, false), 1);
    EXPECT_EQ(grid.CreateCellItems(ranges, 1), 0);
}

}  // namespace
}  // namespace vlk
