#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/keisen/keisen_row_cells.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/code48_item.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk {
namespace {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// Row 0 of the body "abcd\nnext\n" holds cell items in front of its text; the grid stands on it.
class KeisenLineGridCellsEditTest : public testing::EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        // Its rows are cell items on plain paragraphs: the layout reads no table rows here.
        Manager().SetRowRules(nullptr);
        SetBodyText(u"abcd\nnext\n");
        cursor = std::make_unique<CParaCursor>(State());
    }
    // The cells, inserted last to first at the row's start, then the grid bound to row 0.
    void MakeRow(const Ranges& cells) {
        CCode48Item items(Body());
        for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
            ASSERT_EQ(items.Insert(0, static_cast<uint16_t>(it->first), static_cast<uint16_t>(it->second), 255, 0, 0, nullptr, nullptr), 12);
        }
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        ASSERT_EQ(grid.BindToDrawer(*cursor, cursor->GetParaLayoutKey(0), 0), 1);
        ASSERT_EQ(grid.SetRowWhole(0, true, false), 1);
        n = grid.GetCount();
        ASSERT_GE(n, 40);
    }
    Ranges Cells() {
        CKeisenRowCells cells;
        EXPECT_EQ(grid.LoadRowCells(cells), 1);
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
    MakeRow({{2, 8}, {8, 14}, {16, 0}});
    CCode48Item items(Body());
    CKeisenRowCells cells;
    ASSERT_EQ(grid.LoadRowCells(cells), 1);
    ASSERT_EQ(items.SetValue2(cells.GetCell(2)->ItemPos, static_cast<uint16_t>(n)), 1);
    ASSERT_EQ(grid.WidenCells(10, 4), 1);
    // The last cell moves only its first; the cell holding 10 grows; the first stays.
    EXPECT_EQ(Cells(), (Ranges{{2, 8}, {8, 18}, {20, n}}));
    EXPECT_EQ(grid.WidenCellsWithCell(0, 2, {2, 4, 0, 0}), 1);
    EXPECT_EQ(Cells(), (Ranges{{2, 4}, {4, 10}, {10, 20}, {22, n}}));
}

TEST_F(KeisenLineGridCellsEditTest, AnOnlyCellTooNarrowAfterWideningIsEmptied) {
    MakeRow({{4, 6}});
    CKeisenRowCells cells;
    ASSERT_EQ(grid.LoadRowCells(cells), 1);
    CCode48Item items(Body());
    ASSERT_EQ(items.SetValue2(cells.GetCell(0)->ItemPos, static_cast<uint16_t>(n)), 1);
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
    EXPECT_EQ(RowText(), u"next") << "the removed cells take their texts; the row's break and the next row stay";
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
        SetBodyText(u"abcd\nnext\n");
        MakeRow({{2, 9}, {9, 16}});
        EXPECT_EQ((grid.*c.move)(c.a, c.b), 1) << c.name;
        EXPECT_EQ(Cells(), c.after) << c.name;
    }
    // A boundary moved with a new cell: the cell item goes before the moved cell.
    SetBodyText(u"abcd\nnext\n");
    MakeRow({{2, 9}, {9, 16}});
    ASSERT_EQ(grid.MoveBoundaryWithCell(9, 3, {9, 12, 0, 0}), 1);
    EXPECT_EQ(Cells(), (Ranges{{2, 9}, {9, 12}, {12, 16}}));
    SetBodyText(u"abcd\nnext\n");
    MakeRow({{2, 9}, {9, 16}});
    ASSERT_EQ(grid.MoveBoundaryEndWithCell(9, -3, {6, 9, 0, 0}), 1);
    EXPECT_EQ(Cells(), (Ranges{{2, 6}, {6, 9}, {9, 16}}));
}

TEST_F(KeisenLineGridCellsEditTest, TheCellsStartAfterTheRowsAttributeBlock) {
    MakeRow({{2, 9}});
    const char16_t value = 1;
    ASSERT_EQ(cursor->SeekPara(0), 0);
    ASSERT_EQ(cursor->SetParaAttrValue(37, 1, &value, false), 1);
    EXPECT_EQ(grid.GetTextStart(), 13);
    EXPECT_EQ(grid.GetCellsStart(), 13);
    CKeisenLineGrid unbound;
    EXPECT_EQ(unbound.GetTextStart(), -1);
    EXPECT_EQ(unbound.GetError(), CKeisenLineGrid::kErrorSpan);
}

TEST_F(KeisenLineGridCellsEditTest, NewRowsTakeTheSettingsOfTheRowsParagraph) {
    MakeRow({});
    const char16_t value = 7;
    ASSERT_EQ(cursor->SeekPara(1), 1);
    ASSERT_EQ(cursor->SetParaAttrValue(37, 1, &value, false), 1);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    ASSERT_EQ(grid.SetRowWhole(1, true, false), 1);
    const int32_t start = grid.GetFirstChar();
    const int32_t before = Body()->GetCount();
    const int32_t block = 13;  // the block with key 37

    EXPECT_EQ(grid.InsertRows(false, -1, 0, false), 0);
    ASSERT_EQ(grid.InsertRows(false, 2, 1, true), 1);
    ASSERT_EQ(Body()->GetCount(), before + 2 * (block + 1));
    // Each new row: a copy of the settings, then its paragraph mark; the row follows them.
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t at = start + row * (block + 1);
        EXPECT_EQ(Body()->GetChar(at), 0x1C) << row;
        if (row < 2) EXPECT_EQ(Body()->GetChar(at + block), u'\n') << row;
    }
    EXPECT_EQ(Body()->GetChar(start + 3 * block + 2), u'n');
}

TEST_F(KeisenLineGridCellsEditTest, RemovingTheTableMarkingKeepsTheCellTexts) {
    MakeRow({{2, 9}, {9, 16}});
    ASSERT_GT(grid.Store(), 0);
    ASSERT_EQ(grid.RemoveTableMarking(), 1);
    EXPECT_EQ(Body()->GetCount(), 11 + CAttrBlock::kEmptyLength) << "the emptied attribute block, the texts, their breaks and the end mark";
    EXPECT_TRUE(Cells().empty());
    EXPECT_EQ(RowText(), u"abcdnext");
    EXPECT_EQ(grid.Load(), 0);
    // A line that is not a table row has no anchors to move here.
    EXPECT_EQ(grid.MoveAnchorsDown(), 1);
    EXPECT_FALSE(grid.GetAnchorsMoved());
}

TEST_F(KeisenLineGridCellsEditTest, ANewRowCopiesTheCellsAboveWithoutTheirTexts) {
    MakeRow({});
    // Row 0 "abcd" becomes a table row of three cells, the second with alignment 2 and a text.
    CCode48Item items(Body());
    ASSERT_EQ(items.Insert(0, 12, 20, 255, 2, 0, nullptr, nullptr), 12);
    ASSERT_EQ(items.Insert(0, 6, 12, 2, 0, 2, u"xy", nullptr), 15);
    ASSERT_EQ(items.Insert(0, 0, 6, 255, 0, 0, nullptr, nullptr), 12);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    CALayoutLine* line = BodyArea()->Table().GetLine(0);
    ASSERT_NE(line, nullptr);
    line->Cells = std::make_unique<CALineCellList>();
    line->Cells->Cells.push_back(std::make_unique<CALineCell>());
    ASSERT_EQ(grid.SetRowWhole(1, true, false), 1);

    int32_t index = -1;
    EXPECT_EQ(grid.FindCellOverlapping(0, 7, 9, index, false), 12);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(grid.FindCellOverlapping(0, 20, 30, index, false), -1);
    EXPECT_EQ(grid.FindCellOverlapping(1, 0, 30, index, false), -1) << "row 1 is no table row";
    EXPECT_EQ(grid.GetCellFlagsFromAbove(0, 13, 14, 1), 2) << "the third cell continues the cell above it";

    const std::vector<KeisenColumnRange> ranges{{0, 6, 0, 0}, {6, 12, 0, 0}, {12, 20, 0, 0}, {20, 24, 0, 0}};
    EXPECT_EQ(grid.CreateCellItems(ranges, 1), 1 + 4 * 12);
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
