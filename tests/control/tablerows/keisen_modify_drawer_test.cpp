// The modify drawers over a drawn table of a document, through the ruled-line modify operation
// and the document's ruled-line service: a column boundary moved, lines inserted and removed,
// and the refusals that leave the table as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/editing/text_pos.h"
#include "control/keisen/keisen_row_cells.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/tablerows/keisen_box_drawer.h"
#include "control/tablerows/keisen_column_cells.h"
#include "control/tablerows/keisen_column_limits.h"
#include "control/tablerows/keisen_column_modify_drawer.h"
#include "control/tablerows/keisen_line_modify_drawer.h"
#include "control/tablerows/keisen_make_operation.h"
#include "control/tablerows/keisen_modify_operation.h"
#include "control/tablerows/keisen_operator.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"
#include "tests/control/tablerows/ruled_row_fixture.h"

namespace vlk::testing {
namespace {

TEST(KeisenColumnCellsTest, ANewColumnGetsTheRangeThatLiesWithinIt) {
    const std::vector<KeisenColumnRange> ranges{{2, 8, 0, 0}, {10, 14, 0, 0}, {16, 30, 0, 0}};
    struct Case {
        int32_t a, w;
        int16_t start;  // -1: none
    };
    for (const Case& c : {Case{9, 6, 10}, Case{9, 4, -1}, Case{10, 4, 10}, Case{8, 30, 10}, Case{15, 20, 16},
                          Case{30, 4, -1}, Case{0, 2, -1}}) {
        const auto range = RangeWithin(ranges, c.a, c.w);
        EXPECT_EQ(range.has_value() ? range->Start : -1, c.start) << c.a << " + " << c.w;
    }
}

// The vertical lines (either half) of a row and its cells' half positions.
struct RowShape {
    std::vector<int32_t> verticals;
    std::vector<std::pair<int32_t, int32_t>> cells;
    bool operator==(const RowShape&) const = default;
};
void PrintTo(const RowShape& shape, std::ostream* os) {
    *os << "lines {";
    for (const int32_t x : shape.verticals) *os << x << " ";
    *os << "} cells {";
    for (const auto& [first, end] : shape.cells) *os << first << "-" << end << " ";
    *os << "}";
}

class KeisenModifyDrawerTest : public RuledRowFixture {
protected:
    // Lines 1-3 become a drawn table of two columns between the vertical lines at half columns
    // 1, 9 and 21 (columns 0-3 and 4-9, or up to the right column given); its top line is line
    // 0's bottom edge.
    void SetBodyWithTable(int32_t rightColumn = 10) {
        SetBodyText(u"before\n\n\n\nafter\n");
        CKeisenMakeOperation make;
        make.Init(Control());
        int32_t traced = 0;
        ASSERT_EQ(make.StartStep(At(0, 1, 0, 0), 0, 0, 0, 0, traced), 1);
        ASSERT_EQ(make.AddPoint(At(0, 1, 4, 0), 0), 1);
        int32_t moved = 0;
        ASSERT_TRUE(make.MoveCurrent(At(3, 1, rightColumn, 0), false, moved));
        CKeisenBoxDrawer box;
        ASSERT_EQ(box.Execute(Control(), &make), 1) << box.GetError();
        Relayout();
    }
    void Relayout() {
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
    }
    CDocumentModel& Model() { return *dynamic_cast<CDocumentModel*>(Control().GetDocumentModel()); }
    RowShape Shape(int32_t row) {
        RowShape shape;
        CKeisenLineGrid grid(&EditRoot());
        EXPECT_EQ(grid.BindAtCaret(nullptr, 0), 1);
        if (grid.SetRowWhole(row, true, false) == 0 || grid.Load() == 0) return shape;
        for (int32_t x = 0; x < grid.GetCount(); ++x)
            if (grid.HasVertical(x, 3)) shape.verticals.push_back(x);
        CKeisenRowCells cells;
        if (grid.LoadRowCells(cells) != 0)
            for (int32_t i = 0; i < cells.GetCount(); ++i)
                shape.cells.emplace_back(cells.GetCell(i)->Header.First, cells.GetCell(i)->Header.End);
        return shape;
    }
    bool HasBottomLine(int32_t row) {
        CKeisenLineGrid grid(&EditRoot());
        return grid.BindAtCaret(nullptr, 0) != 0 && grid.SetRowWhole(row, true, false) != 0 && grid.Load() != 0 &&
               grid.HasHorizontal(5, 2);
    }
    std::u16string BodyUnits() {
        std::u16string units(static_cast<size_t>(Body()->GetCount()), u'\0');
        units.resize(static_cast<size_t>(Body()->GetChars(0, Body()->GetCount(), units.data())));
        return units;
    }
    bool Holds(const std::u16string& word) { return BodyUnits().find(word) != std::u16string::npos; }
    // The row's grid item loses units: it no longer holds a whole entry per half position.
    void DamageRow(int32_t row) {
        CAttrBlock block(Body());
        ASSERT_NE(block.Locate(BodyArea()->GetLine(row)->StartPos()), 0);
        const std::u16string shortItem(5, u'\x1');
        int32_t delta = 0;
        ASSERT_NE(block.SetValue(kLineGridItemKey, 5, shortItem.data(), delta), 0);
    }
    // Lines 1..rows become a drawn table of the two columns of SetBodyWithTable, a box drawn
    // over each row (a box may not cross a page), so that the table runs over pages.
    void SetBodyWithBoxedRows(int32_t rows) {
        SetBodyText(u"before\n" + std::u16string(static_cast<size_t>(rows), u'\n') + u"after\n");
        for (int32_t row = 1; row <= rows; ++row) {
            CKeisenMakeOperation make;
            make.Init(Control());
            int32_t traced = 0;
            int32_t moved = 0;
            ASSERT_EQ(make.StartStep(At(row, 0, 0, 0), 0, 0, 0, 0, traced), 1);
            ASSERT_EQ(make.AddPoint(At(row, 0, 4, 0), 0), 1);
            ASSERT_TRUE(make.MoveCurrent(At(row, 1, 10, 0), false, moved));
            CKeisenBoxDrawer box;
            ASSERT_EQ(box.Execute(Control(), &make), 1) << row << ": " << box.GetError();
        }
        Relayout();
    }
    // Carries a gesture of the operation from start to end and runs its drawer through the
    // document's ruled-line service: its result, with the error of the refused step.
    int32_t Modify(CKeisenModifyOperation& operation, const CTextPos& start, const CTextPos& end, int32_t& error) {
        const int32_t done = RunGesture(operation, start, end, error);
        Relayout();
        return done;
    }
    // Modify, the layout left as the drawer left it.
    int32_t RunGesture(CKeisenModifyOperation& operation, const CTextPos& start, const CTextPos& end, int32_t& error) {
        error = 0;
        if (operation.SetStart(start, 0, 0, 0, 0) == 0 || operation.SetEnd(end, 0, 0, 0) == 0) {
            error = operation.GetLastError();
            operation.Cancel();
            return 0;
        }
        void* object = nullptr;
        EXPECT_EQ(Model().GetTextDocument()->CreateAreaObject(area_object_type::kKeisenOperator, object, nullptr), 1);
        auto* service = static_cast<CKeisenOperator*>(static_cast<CAreaObject*>(object));
        const int32_t done = service->RunDrawer(operation);
        error = service->GetLastError();
        service->Release();
        operation.Cancel();
        return done;
    }
    // Every laid-out line of the body: its start and its cells' columns and text ranges.
    std::vector<std::vector<int32_t>> LaidOutLines() {
        std::vector<std::vector<int32_t>> lines;
        CALineTable& table = BodyArea()->Table();
        for (int32_t n = 0; n + 1 < table.LineCount(); ++n) {
            const CALayoutLine* line = table.GetLine(n);
            std::vector<int32_t> shape{line->StartPos(), line->NextStart};
            if (line->Cells)
                for (const auto& cell : line->Cells->Cells)
                    shape.insert(shape.end(), {cell->LeftColumn, cell->RightColumn, cell->TextStart, cell->TextEnd});
            lines.push_back(std::move(shape));
        }
        return lines;
    }
    // A table as wide as its lines: no free space at the rows' ends, and no line run right of
    // the right line. Answers the half column of its right line (2 x column + 1).
    int32_t SetBodyWithFullWidthTable() {
        SetBodyWithTable(1000);
        const std::vector<int32_t> verticals = Shape(2).verticals;
        return verticals.empty() ? -1 : verticals.back();
    }
};

const std::vector<std::pair<int32_t, int32_t>> kDrawnCells{{2, 8}, {10, 20}, {22, 160}};

TEST_F(KeisenModifyDrawerTest, AColumnBoundaryMovesInEveryRowOfTheTable) {
    struct Case {
        const char* what;
        int32_t execMode, columnSide;
        CTextPos start, end;
        RowShape rows;
    };
    const std::vector<Case> cases{
        // Widening at the boundary (half column 9) by two columns: the boundary and everything
        // right of it move by four half columns.
        {"widen", 3, 0, At(1, 0, 4, 0), At(2, 0, 5, 0), {{1, 13, 25}, {{2, 8}, {14, 24}, {26, 160}}}},
        // Narrowing columns 6-9 (half columns 13-20): the line right of them (21) comes to 13.
        {"narrow", 2, 0, At(1, 0, 6, 0), At(3, 0, 9, 0), {{1, 9, 13}, {{2, 8}, {10, 12}, {14, 160}}}},
        // Narrowing past the limit clips to the nearest line.
        {"narrow clipped", 2, 0, At(2, 0, 6, 0), At(2, 0, 30, 0), {{1, 9, 13}, {{2, 8}, {10, 12}, {14, 160}}}},
        // Narrowing from the boundary (half column 9) two columns to the left: the line goes with
        // the gesture to 5, the columns right of it keep their width.
        {"narrow at a boundary", 2, 0, At(1, 0, 4, 0), At(2, 0, 2, 0), {{1, 5, 17}, {{2, 4}, {6, 16}, {18, 160}}}},
    };
    for (const Case& c : cases) {
        SetBodyWithTable();
        for (int32_t row = 1; row <= 3; ++row) ASSERT_EQ(Shape(row), (RowShape{{1, 9, 21}, kDrawnCells})) << row;
        CKeisenModifyOperation operation;
        operation.InitModify(Control());
        operation.SetOperation(keisen_operation_kind::kColumnModify);
        operation.SetExecMode(c.execMode);
        ASSERT_EQ(operation.SetColumnSide(c.columnSide), 1);
        int32_t error = 0;
        EXPECT_EQ(Modify(operation, c.start, c.end, error), 1) << c.what << ", error " << error;
        for (int32_t row = 1; row <= 3; ++row) EXPECT_EQ(Shape(row), c.rows) << c.what << ", row " << row;
        EXPECT_TRUE(HasBottomLine(3)) << c.what;
        EXPECT_TRUE(Holds(u"before") && Holds(u"after")) << c.what;
    }
}

// A gesture over a table that runs over pages writes every row but lays the pages out once, at
// its end (a page laid out again for each row written makes the move grow with the square of
// the rows), and leaves them as a fresh layout lays them out; undo takes it back in one step.
// The free area right of the table is one open cell over all its rows: each row line's build
// passes the empty rest of it below at once (linking and reading it again for every row line
// reads about rows * rows / 2 parts).
TEST_F(KeisenModifyDrawerTest, AColumnMoveOverPagesLaysTheRowsOutOnceAtItsEnd) {
    constexpr int32_t kRows = 70;
    SetBodyWithBoxedRows(kRows);
    ASSERT_LT(Manager().LastLineOfPage(0), kRows) << "the table runs over a page";
    const std::u16string before = BodyUnits();
    CUndoJournal& journal = *Control().GetUndoJournal();
    journal.StoreUndoStep();
    CKeisenModifyOperation operation;
    operation.InitModify(Control());
    operation.SetOperation(keisen_operation_kind::kColumnModify);
    operation.SetExecMode(3);
    Manager().ResetFlowCounters();
    BodyArea()->Table().CellPartsRead = 0;
    int32_t error = 0;
    ASSERT_EQ(RunGesture(operation, At(1, 0, 4, 0), At(1, 0, 5, 0), error), 1) << error;
    EXPECT_LT(Manager().GetFlowCounters().LinesBuilt, 2 * kRows);
    EXPECT_LT(BodyArea()->Table().CellPartsRead, 150 * kRows);
    const std::vector<std::vector<int32_t>> laidOut = LaidOutLines();
    Relayout();
    EXPECT_EQ(LaidOutLines(), laidOut);
    for (const int32_t row : {1, kRows / 2, kRows}) EXPECT_EQ(Shape(row).verticals, (std::vector<int32_t>{1, 13, 25})) << row;

    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(BodyUnits(), before);
}

TEST_F(KeisenModifyDrawerTest, ARefusedColumnMoveLeavesTheTableAsItWas) {
    struct Case {
        const char* what;
        int32_t execMode, columnSide;
        bool damaged;
        CTextPos start, end;
        int32_t error;
    };
    // Narrowing at half column 20, right beside the line at 21: no room, reported (not a silent
    // success). A damaged grid item in the rows (the last the walk up would reach) fails before
    // anything changes. A gesture that ends where it starts has nothing to move, at the table's
    // left edge or at a boundary inside it.
    for (const Case& c : {Case{"past the limit", 2, 1, false, At(1, 0, 9, 1), At(1, 0, 9, 1), 7},
                          Case{"widen nothing at the left edge", 3, 0, false, At(1, 0, 0, 0), At(1, 0, 0, 0), 7},
                          Case{"widen nothing at a boundary", 3, 0, false, At(2, 0, 4, 0), At(2, 0, 4, 0), 7},
                          Case{"narrow nothing", 2, 0, false, At(2, 0, 6, 0), At(2, 0, 6, 0), 7},
                          Case{"damaged row", 3, 0, true, At(1, 0, 4, 0), At(1, 0, 5, 0), 1}}) {
        SetBodyWithTable();
        if (c.damaged) DamageRow(1);
        const std::u16string before = BodyUnits();
        CKeisenModifyOperation operation;
        operation.InitModify(Control());
        operation.SetOperation(keisen_operation_kind::kColumnModify);
        operation.SetExecMode(c.execMode);
        ASSERT_EQ(operation.SetColumnSide(c.columnSide), 1);
        int32_t error = 0;
        EXPECT_EQ(Modify(operation, c.start, c.end, error), 0) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(BodyUnits(), before) << c.what;
    }
}

TEST_F(KeisenModifyDrawerTest, TheServiceMovesAColumnEdgeInTheBandOrOnlyBetweenItsPoints) {
    SetBodyWithTable();
    const CALayoutKey key = At(0, 0, 0, 0).GetLayoutKey(State());
    const std::u16string before = BodyUnits();
    CKeisenColumnModifyDrawer still;
    EXPECT_EQ(still.MoveColumnEdge(Control(), At(2, 0, 4, 0), At(2, 1, 4, 0), key, 0, false, 0), 1);
    EXPECT_EQ(BodyUnits(), before) << "within one half column nothing moves";

    // The band: every row of the block, the line at 9 dragged to 13.
    CKeisenColumnModifyDrawer band;
    ASSERT_EQ(band.MoveColumnEdge(Control(), At(2, 0, 4, 0), At(2, 0, 6, 0), key, 0, false, 0), 1) << band.GetError();
    Relayout();
    for (int32_t row = 1; row <= 3; ++row) EXPECT_EQ(Shape(row).verticals, (std::vector<int32_t>{1, 13, 25})) << row;
}


TEST_F(KeisenModifyDrawerTest, TheServiceRefusesAMoveTheLimitsLeaveNoRoomFor) {
    const int32_t right = SetBodyWithFullWidthTable();
    ASSERT_GT(right, 0);
    const int32_t column = (right - 1) / 2;
    const CALayoutKey key = At(0, 0, 0, 0).GetLayoutKey(State());
    const std::u16string before = BodyUnits();
    // The right line dragged two columns on: error 7 (the host is told), not 1 for nothing.
    for (const int32_t flag : {0, 1}) {
        CKeisenColumnModifyDrawer blocked;
        EXPECT_EQ(blocked.MoveColumnEdge(Control(), At(2, 0, column, 0), At(2, 0, column + 2, 0), key, 0, false, flag), 0) << flag;
        EXPECT_EQ(blocked.GetError(), CKeisenColumnModifyDrawer::kErrorNoRoom) << flag;
        EXPECT_EQ(BodyUnits(), before) << flag;
    }
}

TEST_F(KeisenModifyDrawerTest, TheRightLinesLimitsHoldItsPlaceAndAMoveWithinThemMovesItSoFar) {
    const int32_t right = SetBodyWithFullWidthTable();
    ASSERT_GT(right, 4);
    const int32_t column = (right - 1) / 2;
    const CALayoutKey key = At(0, 0, 0, 0).GetLayoutKey(State());
    for (const int32_t flag : {0, 1}) {
        SCOPED_TRACE(flag);
        // The line cannot go right; its own place lies inside the limits.
        CTextPos low;
        CTextPos high;
        CKeisenColumnLimits limits;
        ASSERT_EQ(limits.FindColumnLimitsAt(Control(), At(2, 0, column, 0), low, high, key, 0, flag), 1);
        CKeisenHalfPoint lo;
        CKeisenHalfPoint hi;
        ASSERT_TRUE(CKeisenHalfPoint::FromPos(low, lo));
        ASSERT_TRUE(CKeisenHalfPoint::FromPos(high, hi));
        EXPECT_EQ(hi.x, right);
        ASSERT_LE(lo.x, right - 2);
        // One column to the left moves it one column, in every row of the table.
        CKeisenColumnModifyDrawer move;
        ASSERT_EQ(move.MoveColumnEdge(Control(), At(2, 0, column, 0), At(2, 0, column - 1, 0), key, 0, false, flag), 1)
            << move.GetError();
        Relayout();
        for (int32_t row = 1; row <= 3; ++row) EXPECT_EQ(Shape(row).verticals.back(), right - 2) << row;
        ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
        Relayout();
        ASSERT_EQ(Shape(2).verticals.back(), right);
    }
}

TEST_F(KeisenModifyDrawerTest, LinesAreInsertedUnderALineAndRemovedAgain) {
    SetBodyWithTable();
    CKeisenModifyOperation operation;
    operation.InitModify(Control());
    int32_t error = 0;
    // From line 2's top edge down to line 3's: two lines under line 2, each with line 2's
    // vertical lines and cells, no horizontal line of its own.
    ASSERT_EQ(Modify(operation, At(2, 0, 2, 0), At(3, 0, 2, 0), error), 1) << error;
    for (int32_t row = 1; row <= 5; ++row) EXPECT_EQ(Shape(row), (RowShape{{1, 9, 21}, kDrawnCells})) << row;
    EXPECT_FALSE(HasBottomLine(3));
    EXPECT_FALSE(HasBottomLine(4));
    EXPECT_TRUE(HasBottomLine(5)) << "the table's last line moved down";
    EXPECT_EQ(Shape(6), RowShape{});
    EXPECT_TRUE(Holds(u"before") && Holds(u"after"));

    // The same gesture removing lines takes lines 2 and 3 away.
    operation.SetExecMode(2);
    ASSERT_EQ(Modify(operation, At(2, 0, 2, 0), At(3, 0, 2, 0), error), 1) << error;
    for (int32_t row = 1; row <= 3; ++row) EXPECT_EQ(Shape(row), (RowShape{{1, 9, 21}, kDrawnCells})) << row;
    EXPECT_TRUE(HasBottomLine(3));
    EXPECT_EQ(Shape(4), RowShape{});
    EXPECT_TRUE(Holds(u"before") && Holds(u"after"));
}

TEST_F(KeisenModifyDrawerTest, ARefusedLineChangeLeavesTheTableAsItWas) {
    SetBodyWithTable();
    DamageRow(2);
    const std::u16string before = BodyUnits();
    CKeisenModifyOperation operation;
    operation.InitModify(Control());
    int32_t error = 0;
    EXPECT_EQ(Modify(operation, At(2, 0, 2, 0), At(3, 0, 2, 0), error), 0);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(BodyUnits(), before);

    // The service's entry points count half rows in 64 bits: a count that runs past the largest
    // line is refused, not wrapped round to a line above the first (which would report success).
    CKeisenLineModifyDrawer drawer;
    const CALayoutKey key = At(0, 0, 0, 0).GetLayoutKey(State());
    EXPECT_EQ(drawer.RowActionSet(Control(), 3, 1, 2147483647, key, 0), 0);
    EXPECT_EQ(drawer.GetError(), 1);
    CKeisenLineModifyDrawer same;
    EXPECT_EQ(same.MoveRowEdge(Control(), At(1, 0, 0, 0), At(1, 0, 5, 0), key, 0), 1) << "one edge: nothing to do";
    EXPECT_EQ(BodyUnits(), before);
}

}  // namespace
}  // namespace vlk::testing
