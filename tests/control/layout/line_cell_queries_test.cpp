// Queries of the ruled-table cells held by lines.

#include <gtest/gtest.h>

#include "control/layout/line_cell_queries.h"
#include "line_services_fixture.h"

namespace vlk::testing {
namespace {

class LineCellQueriesTest : public LineServicesTest {
protected:
    void SetUp() override {
        LineServicesTest::SetUp();
        // Lines 1 and 2 cross a row of two cells {1, 0} (columns 0-4) and {1, 1} (columns
        // 6-9); the first cell goes on into line 2, the second ends in line 1 with a break.
        AddCell(1, CALineCell{3, 13, 16, 2, 0, 4, 255, CALineCellQueries::kOpen, 1, 0});
        // The length 2 counts the break, so the shown text runs from 19 to 20; the marker of
        // length 3 puts the marker start at 16.
        AddCell(1, CALineCell{3, 19, 21, 2, 6, 9, 255, CALineCellQueries::kEndsWithBreak, 1, 1});
        AddCell(2, CALineCell{0, 21, 23, 0, 0, 4, 255, 0, 1, 0});
        AddCell(2, CALineCell{3, 26, 30, 4, 5, 9, 255, 0, 2, 1});
    }
    void AddCell(int32_t line, const CALineCell& cell) {
        CALayoutLine& laidOut = *table.GetLine(line);
        // Made only when missing, so a second cell joins the first; push order becomes the cell's
        // index in the line.
        if (laidOut.Cells == nullptr) laidOut.Cells = std::make_unique<CALineCellList>();
        laidOut.Cells->Cells.push_back(std::make_unique<CALineCell>(cell));
    }

    CALineCellQueries cells{services};
};

TEST_F(LineCellQueriesTest, CellsOfARow) {
    EXPECT_EQ(cells.GetCellMarkerStart(1, 1, 1), 16);
    EXPECT_EQ(cells.GetCellMarkerStart(1, 1, 2), -1);
    EXPECT_EQ(cells.GetCellTextEnd(1, 1, 1), 20);  // the break is not shown text
    EXPECT_EQ(cells.GetCellTextEnd(1, 0, 2), 21);
    EXPECT_EQ(cells.CountRowLines(1, 0, false), 2);
    EXPECT_EQ(cells.CountRowLines(1, 0, true), 0);
    EXPECT_EQ(cells.CountRowLines(1, 1, false), 1);
    EXPECT_EQ(cells.CountRowLines(2, 1, false), 1);
    EXPECT_EQ(cells.FindLastClosedRowLine(1, 0, 2), 2);
    EXPECT_EQ(cells.FindLastClosedRowLine(1, 0, 1), -1);

    CALineCellId next;
    EXPECT_EQ(cells.GetNextCellInLine(1, 0, 1, next), 1);
    EXPECT_EQ(next.RowLine, 1);
    EXPECT_EQ(next.Column, 1);
    EXPECT_EQ(cells.GetNextCellInLine(1, 1, 1, next), 0);

    int32_t line = 1;
    EXPECT_EQ(cells.FindNextFilledRowLine(line, 1, 0), -1);  // the part in line 2 is empty
    EXPECT_EQ(line, 1);
    EXPECT_EQ(cells.FindNextFilledRowLine(line, 2, 1), 0);

    // Positions from the text start through the cell's end answer its marker start: 13 to 16 give
    // 13 - 3 = 10. Position 17 lies in the second cell's marker and gives -1.
    const int32_t markerAt[][2] = {{12, -1}, {13, 10}, {16, 10}, {17, -1}, {21, 16}, {22, -1}};
    for (const auto& m : markerAt) EXPECT_EQ(cells.GetCellMarkerAt(1, m[0]), m[1]) << m[0];
    // The first cell's text ends at 13 + 2 = 15 but the cell at 16, which leaves 15 as padding.
    // The second cell's text fills it to 21.
    const int padding[][2] = {{14, 0}, {15, 1}, {16, 0}, {20, 0}, {21, 0}};
    for (const auto& p : padding) EXPECT_EQ(cells.IsInCellPadding(1, p[0]), p[1]) << p[0];

    EXPECT_EQ(cells.GetCellLengthAt(1, 1), 1);
    EXPECT_EQ(cells.IsLastRowLineOfCell(1, 0), 0);
    EXPECT_EQ(cells.IsLastRowLineOfCell(1, 1), 1);
    EXPECT_EQ(cells.IsLastRowLineOfCell(2, 0), 1);
}

TEST_F(LineCellQueriesTest, CellBelowByColumn) {
    // Cell {1, 0} goes on in line 2.
    int32_t line = 1;
    CALineCellId cell{1, 0};
    EXPECT_EQ(cells.FindCellBelow(line, cell, -1), 1);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(cell.Column, 0);
    // Below {1, 1} stands the cell of line 2 whose columns hold column 7 (or the x given).
    line = 1;
    cell = CALineCellId{1, 1};
    EXPECT_EQ(cells.FindCellBelow(line, cell, -1), 1);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(cell.RowLine, 2);
    EXPECT_EQ(cell.Column, 1);
    line = 1;
    cell = CALineCellId{1, 1};
    // Half a character is 50 wide here, so x = 150 falls in columns 0-4, not in the cell below
    // column 7.
    table.GetLine(1)->Pitch = 100;
    table.GetLine(1)->PitchBase = 1000;
    table.GetLine(1)->PitchExtra = 0;
    EXPECT_EQ(cells.FindCellBelow(line, cell, 150), 1);  // three half characters: column 3
    EXPECT_EQ(cell.RowLine, 1);
    EXPECT_EQ(cell.Column, 0);
    // A draft-hidden line is passed over; nothing below the last table line.
    EXPECT_EQ(cells.FindCellBelow(line, cell, -1), 0);
    table.GetLine(2)->Flags |= line_flag::kDraftHidden;
    line = 1;
    cell = CALineCellId{1, 1};
    EXPECT_EQ(cells.FindCellBelow(line, cell, -1), 0);
}

TEST_F(LineCellQueriesTest, CellOfALoadedItem) {
    CALineItemArray items(nullptr, 2);
    ASSERT_EQ(items.Allocate(), 1);
    items.ItemCount = 2;
    items.LoadedLine = 1;
    CALayoutLine& line = *table.GetLine(1);
    ASSERT_EQ(line.SetSegmentCount(2), 1);
    // The lookup goes from item to segment to cell index, and each link is broken in turn below.
    line.Segments[1].Cell = 1;
    items.GetItem(0)->Segment = 0;
    items.GetItem(1)->Segment = 1;
    EXPECT_EQ(cells.GetCellOfItem(items, 0).RowLine, -1);  // a segment outside the cells
    const CALineCellId cell = cells.GetCellOfItem(items, 1);
    EXPECT_EQ(cell.RowLine, 1);
    EXPECT_EQ(cell.Column, 1);
    EXPECT_EQ(cells.GetCellOfItem(items, 2).Column, -1);
    items.GetItem(1)->Segment = 5;
    EXPECT_EQ(cells.GetCellOfItem(items, 1).Column, -1);
    line.Segments[1].Cell = 7;
    items.GetItem(1)->Segment = 1;
    EXPECT_EQ(cells.GetCellOfItem(items, 1).Column, -1);
    items.LoadedLine = -1;
    EXPECT_EQ(cells.GetCellOfItem(items, 0).Column, -1);
}

TEST_F(LineCellQueriesTest, BadIndexesAnswerFailure) {
    // Line 1 holds two cells; the others none.
    for (const int32_t line : {-1, 0, 1, 4, kMax, kMin}) {
        for (const int32_t index : {-1, 0, 2, kMax, kMin}) {
            if (line == 1 && index == 0) continue;
            // A marker value: finding 77 afterwards shows that a failed call leaves the output
            // alone.
            int32_t left = 77;
            int32_t right = 77;
            EXPECT_EQ(cells.GetCellTextStartAt(line, index), -1);
            EXPECT_EQ(cells.GetCellTextEndAt(line, index), -1);
            EXPECT_EQ(cells.GetCellLengthAt(line, index), -1);
            EXPECT_EQ(cells.GetCellMarkerPos(line, index), -1);
            EXPECT_EQ(cells.IsLastRowLineOfCell(line, index), 0);
            EXPECT_EQ(cells.GetCellColumns(line, index, left, right), 0);
            EXPECT_EQ(left, 77);
        }
        if (line == 1) continue;
        int32_t at = line;
        CALineCellId cell{1, 0};
        EXPECT_EQ(cells.FindCellBelow(at, cell, -1), 0);
        EXPECT_EQ(cells.FindNextFilledRowLine(at, 1, 0), 0);
        EXPECT_EQ(cells.GetCellMarkerAt(line, 13), -1);
        EXPECT_EQ(cells.IsInCellPadding(line, 15), 0);
        EXPECT_EQ(cells.FindLastClosedRowLine(kMin, 0, line), -1);
    }
    EXPECT_EQ(cells.CountRowLines(kMax, 0, false), 0);
    EXPECT_EQ(cells.CountRowLines(kMin, 0, false), 0);
}

}  // namespace
}  // namespace vlk::testing
