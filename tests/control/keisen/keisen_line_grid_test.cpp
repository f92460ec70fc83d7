#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "control/keisen/keisen_line_grid.h"
#include "control/keisen/keisen_row_source.h"

namespace vlk {
namespace {

// Rows of 10 units each, advance 6 cells (12 half positions); rows past `rows` are not there.
class FakeRows : public IKeisenRowSource {
public:
    int32_t SeekRow(int32_t row) override {
        ++seeks;
        if (rows == 0 || row < 0) return -1;
        return std::min(row, rows - 1);
    }
    int32_t GetRowStart(int32_t row) override { return row * 10; }
    int32_t GetRowLength(int32_t) override { return 10; }
    int32_t GetRowAdvance(int32_t row) override { return row == 0 ? advanceOfRow0 : 6; }

    int32_t rows = 3;
    int32_t advanceOfRow0 = 6;
    int seeks = 0;
};

class KeisenLineGridTest : public ::testing::Test {
protected:
    KeisenLineGridTest() {
        grid.Bind(&rows);
        EXPECT_EQ(grid.SetRowWhole(1, true, false), 1);
    }

    void Vertical(int32_t x, uint16_t sides, uint16_t code = 0x10) { grid.SetVerticalAt({x, x, sides, 3, 0xFF00, 1, code}); }
    void Top(int32_t from, int32_t to, uint16_t code = 0x10) { static_cast<void>(grid.SetHorizontalRange({from, to, 1, 2, 0xFF, 0, code})); }

    FakeRows rows;
    CKeisenLineGrid grid;
};

TEST_F(KeisenLineGridTest, RowsAndHalfRowsBindTheGridToTheirText) {
    EXPECT_EQ(grid.GetCount(), 12);
    EXPECT_EQ(grid.GetFirstChar(), 10);
    EXPECT_EQ(grid.GetHalfRow(), 2);
    EXPECT_EQ(grid.GetSides(), 3);

    struct Case {
        int32_t halfRow;
        int32_t row;
        uint16_t sides;
    };
    for (const Case& c : {Case{7, 3, 2}, Case{6, 3, 1}, Case{-5, 0, 1}}) {
        ASSERT_EQ(grid.SetHalfRow(c.halfRow, true, false), 1);
        EXPECT_EQ(grid.GetRow(), c.row) << c.halfRow;
        EXPECT_EQ(grid.GetSides(), c.sides) << c.halfRow;
    }
    // Row 3 lies past the three rows: the grid stands after the last row's text.
    ASSERT_EQ(grid.SetHalfRow(7, true, false), 1);
    EXPECT_TRUE(grid.IsPastEnd());
    EXPECT_EQ(grid.GetFirstChar(), 30);
}

TEST_F(KeisenLineGridTest, TheCurrentRowKeepsItsLinesAndAnotherRowResizes) {
    Vertical(4, 3);
    const int seeks = rows.seeks;
    ASSERT_EQ(grid.SetRow(1, true, false), 1);
    EXPECT_EQ(rows.seeks, seeks);
    EXPECT_TRUE(grid.HasVertical(4, 1));

    // Row 0 with the advance of the row before it taken from row 0 itself; a wider row keeps
    // the lines without reset.
    rows.advanceOfRow0 = 8;
    ASSERT_EQ(grid.SetRowWhole(0, false, false), 1);
    EXPECT_EQ(grid.GetCount(), 16);
    EXPECT_TRUE(grid.HasVertical(4, 2));
    ASSERT_EQ(grid.SetRowWhole(2, true, false), 1);
    EXPECT_FALSE(grid.HasAnyLine());
}

TEST_F(KeisenLineGridTest, ARowThatCannotBeReachedOrBackedLeavesTheGridAsItWas) {
    Vertical(2, 1);
    rows.rows = 0;
    EXPECT_EQ(grid.SetRowWhole(2, true, false), 0);
    EXPECT_EQ(grid.GetError(), CKeisenLineGrid::kErrorRow);
    EXPECT_EQ(grid.GetRow(), 1);
    EXPECT_TRUE(grid.HasVertical(2, 1));

    rows.rows = 3;
    rows.advanceOfRow0 = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(grid.SetRowWhole(0, true, false), 0);
    EXPECT_EQ(grid.GetError(), CKeisenLineGrid::kErrorMemory);
    EXPECT_EQ(grid.GetCount(), 12);

    CKeisenLineGrid unbound;
    EXPECT_EQ(unbound.SetRowWhole(0, true, false), 0);
    EXPECT_EQ(unbound.Resize(-1), 0);
}

TEST_F(KeisenLineGridTest, LineKindsFollowTheKindBitsAndTheEndMarks) {
    Vertical(3, 1, 0x20);
    EXPECT_EQ(grid.GetLineKind(3, 0), 2);
    grid.SetFlags(3, keisen_flag::kEndLeft);
    EXPECT_EQ(grid.GetLineKind(3, -1), 0);
    EXPECT_EQ(grid.GetLineKind(3, 1), 2);
    // A bottom line alone has no kind; positions outside the grid are clamped.
    static_cast<void>(grid.SetHorizontalRange({11, 11, 2, 0, 0, 0, 0x10}));
    EXPECT_EQ(grid.GetLineKind(40, 0), 0);
    Vertical(0, 2);
    EXPECT_EQ(grid.GetLineKind(-3, 0), 1);
}

TEST_F(KeisenLineGridTest, ANewLineClearsTheCornerMarksItMeets) {
    // Corner marks stand on positions 0-2; a top line at 1 clears marks 1 and 2 at 1, mark 2
    // at 0 and mark 1 at 2.
    for (int32_t i = 0; i <= 2; ++i) grid.SetFlags(i, keisen_flag::kCorner1 | keisen_flag::kCorner2 | keisen_flag::kCorner3);
    Top(1, 1);
    EXPECT_EQ(grid.GetFlags(1) & 0x300, 0);
    EXPECT_EQ(grid.GetFlags(0) & 0x300, keisen_flag::kCorner1);
    EXPECT_EQ(grid.GetFlags(2) & 0x300, keisen_flag::kCorner2);
    EXPECT_EQ(grid.GetFlags(1) & keisen_flag::kCorner3, keisen_flag::kCorner3);
    EXPECT_EQ(grid.GetRecord(1)->Style[2], 2);
    EXPECT_EQ(grid.GetRecord(1)->Color[2], 0xFFu);

    // At the first position nothing before it is touched.
    grid.SetFlags(0, 0x14);
    EXPECT_EQ(grid.GetFlags(0) & 0x3F, 0x14);
    EXPECT_EQ(grid.GetRecord(-1), nullptr);
}

TEST_F(KeisenLineGridTest, RuledLinePositionsAreTheVerticalLinesOfTheRow) {
    Vertical(0, 3);
    Vertical(5, 1);
    Vertical(11, 2);
    EXPECT_EQ(grid.NextVerticalLine(0, 3), 5);
    EXPECT_EQ(grid.NextVerticalLine(5, 1), -1);
    EXPECT_EQ(grid.NextVerticalLine(5, 2), 11);
    EXPECT_EQ(grid.NextVerticalLine(-100, 3), 0);
    EXPECT_EQ(grid.PrevVerticalLine(11, 3), 5);
    EXPECT_EQ(grid.PrevVerticalLine(5, 2), 0);
    EXPECT_EQ(grid.PrevVerticalLine(1000, 2), 11);
    EXPECT_EQ(grid.PrevVerticalLine(0, 3), -1);
}

TEST_F(KeisenLineGridTest, ColumnRangesLieBetweenTheRuledLines) {
    EXPECT_EQ(grid.BuildColumnRanges(0, 12).size(), 1u);
    EXPECT_EQ(grid.BuildColumnRanges(0, 12)[0].End, 12);

    // Vertical lines of kind 1 at 0, 5 and 11: the cells 1..4 and 6..10.
    Vertical(0, 3);
    Vertical(5, 3);
    Vertical(11, 3);
    const std::vector<KeisenColumnRange> ranges = grid.BuildColumnRanges(0, 12);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].Start, 1);
    EXPECT_EQ(ranges[0].End, 4);
    EXPECT_EQ(ranges[1].Start, 6);
    EXPECT_EQ(ranges[1].End, 10);

    // A top line along the whole row leaves no range.
    ASSERT_EQ(grid.SetRowWhole(2, true, false), 1);
    Top(0, 11);
    const std::vector<KeisenColumnRange> none = grid.BuildColumnRanges(0, 12);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].Start, 0);
    EXPECT_EQ(none[0].End, 0);
}

}  // namespace
}  // namespace vlk
