/*
 * Tests the grid that turns a row's stored cell bytes and line words into ruled-line entries.
 * Prepare sizes the row in half-cell entries, AddCell and AddBottomLines set flags and line styles
 * on them, and FinishRuns then marks where runs of neighbouring cells begin and end. A column
 * takes two entries, 2 * column and 2 * column + 1, so nearly every index below comes from that
 * rule.
 */
#include "control/records/ruled_row_grid.h"

#include <gtest/gtest.h>

#include "control/records/stored_attr_words.h"

namespace vlk {
namespace {

using keisen_flag::kEndLeft;
using keisen_flag::kEndRight;
using keisen_flag::kKind1;
using keisen_flag::kKind2;
using keisen_flag::kLowerVertical;
using keisen_flag::kTopLine;
using keisen_flag::kUpperVertical;

constexpr uint8_t kNarrowAll = 0x2F;  // narrow cell with both verticals and both top halves
constexpr uint8_t kWideAll = 0x8F;

// A narrow cell puts its verticals on its right entry, 2 * column + 1. A wide cell covers two
// columns and puts them on entry 2 * column + 2, so columns 0 and 2 give entries 2 and 6. Ten
// entries are five columns, which leaves a wide cell at column 4 without its second column.
TEST(RuledRowGrid, NarrowRowOfEightHalvesTakesFourCellsAndWideRowOfTenTakesTwo) {
    CRuledRowGrid narrow;
    ASSERT_TRUE(narrow.Prepare(8));
    for (int32_t column = 0; column < 4; ++column) EXPECT_TRUE(narrow.AddCell(kNarrowAll, column, 0x00110000));
    EXPECT_FALSE(narrow.AddCell(kNarrowAll, 4, 0)) << "beyond the row";
    for (int32_t column = 0; column < 4; ++column) {
        const LineGridEntry& left = narrow.Entries()[2 * column];
        const LineGridEntry& right = narrow.Entries()[2 * column + 1];
        EXPECT_EQ(left.Flags & 0x3F, kTopLine) << column;
        EXPECT_EQ(right.Flags & 0x3F, kTopLine | kUpperVertical | kLowerVertical | kKind1) << column;
    }

    CRuledRowGrid wide;
    ASSERT_TRUE(wide.Prepare(10));
    EXPECT_TRUE(wide.AddCell(kWideAll, 0, 0));
    EXPECT_TRUE(wide.AddCell(kWideAll, 2, 0));
    EXPECT_FALSE(wide.AddCell(kWideAll, 4, 0)) << "a wide cell in the last column";
    EXPECT_EQ(wide.Entries()[2].Flags & 0x3F, kTopLine | kUpperVertical | kLowerVertical | kKind2);
    EXPECT_EQ(wide.Entries()[6].Flags & 0x3F, kTopLine | kUpperVertical | kLowerVertical | kKind2);
    // The refused cell at column 4 would have started here, so a refusal must leave the entries as
    // they were.
    EXPECT_EQ(wide.Entries()[8].Flags, 0);

    EXPECT_FALSE(CRuledRowGrid().Prepare(0)) << "a row without cells";
}

TEST(RuledRowGrid, LinesTakeTheirOwnBitsOrThoseOfTheirSide) {
    CRuledRowGrid grid;
    ASSERT_TRUE(grid.Prepare(4));
    // Only the style of the top line at k is given: the lower vertical falls back to it.
    ASSERT_TRUE(grid.AddCell(0x29, 0, 3u << 24));
    EXPECT_EQ(LineSegmentStyle(grid.Entries()[1], kLowerVerticalSegment), 3);
    EXPECT_EQ(LineSegmentStyle(grid.Entries()[0], kTopSegment), 3);

    // Own bits win; colour index 7 is a line in the background colour.
    const uint32_t word = 0x21 | (0x52u << 16) | (0x74u << 24);
    ASSERT_TRUE(grid.AddCell(0x2D, 1, word));
    EXPECT_EQ(LineSegmentStyle(grid.Entries()[3], kLowerVerticalSegment), 1);
    EXPECT_EQ(LineSegmentColor(grid.Entries()[3], kLowerVerticalSegment), ColorOfIndex(2));
    EXPECT_EQ(LineSegmentStyle(grid.Entries()[3], kTopSegment), 2);
    EXPECT_EQ(LineSegmentColor(grid.Entries()[3], kTopSegment), ColorOfIndex(5));
    EXPECT_EQ(LineSegmentStyle(grid.Entries()[2], kTopSegment), 4);
    EXPECT_TRUE(IsNullLineSegment(grid.Entries()[2], kTopSegment));
    EXPECT_EQ(LineSegmentColor(grid.Entries()[2], kTopSegment), 0u);
}

TEST(RuledRowGrid, BottomLinesRunEndsAndRoundedCorners) {
    CRuledRowGrid grid;
    ASSERT_TRUE(grid.Prepare(10));
    // One byte per column: bit 3 is the bottom line of the left entry and bit 2 that of the right
    // one. Ten entries make five columns, so the sixth byte must be ignored.
    const uint8_t bottoms[] = {0x00, 0x0C, 0x08, 0x0C, 0x0C, 0x0C};  // the last byte lies beyond the row
    // For column 1, 0x72 gives the left half colour index 7, hence a null line, and 0x11 gives the
    // right half style 1.
    const uint32_t words[] = {0, 0x72u << 24 | 0x11u << 16, 0x01u << 24, 0, 0, 0};
    grid.AddBottomLines(bottoms, words, true);
    EXPECT_EQ(grid.Entries()[0].Flags, 0);
    EXPECT_EQ(grid.Entries()[2].Flags, keisen_flag::kBottomLine | kKind1);
    EXPECT_TRUE(IsNullLineSegment(grid.Entries()[2], kBottomSegment));
    EXPECT_EQ(LineSegmentStyle(grid.Entries()[3], kBottomSegment), 1);
    EXPECT_EQ(grid.Entries()[5].Flags, 0) << "bit 2 clear";

    // A run over cells 0 and 1, a gap at column 2, a cell of its own at column 3.
    CRuledRowGrid runs;
    ASSERT_TRUE(runs.Prepare(10));
    ASSERT_TRUE(runs.AddCell(0x2C, 0, 0x80));  // rounded corner without a vertical: no mark
    ASSERT_TRUE(runs.AddCell(0x2E, 1, 0x80));  // upper vertical: marks 1
    ASSERT_TRUE(runs.AddCell(0x2D, 3, 0));
    // Called after the last cell, because whether a cell begins or continues a run depends on its
    // neighbours. Cells 0 and 1 fill entries 0 to 3, so the end mark lands on entry 4; column 3
    // fills 6 and 7 and ends at 8.
    runs.FinishRuns();
    const auto& e = runs.Entries();
    EXPECT_TRUE(e[0].Flags & kEndLeft);
    EXPECT_FALSE(e[2].Flags & kEndLeft) << "continues the run";
    EXPECT_TRUE(e[4].Flags & kEndRight) << "the first position after the run";
    EXPECT_TRUE(e[6].Flags & kEndLeft);
    EXPECT_TRUE(e[8].Flags & kEndRight) << "closed by the row's end";
    EXPECT_EQ(e[0].Flags & keisen_flag::kCornerBits, 0);
    // The rounded cell at column 1 marks both of its entries, each with a different corner flag
    // and its own byte of Record.
    EXPECT_EQ(e[2].Flags & keisen_flag::kCornerBits, keisen_flag::kCorner2);
    EXPECT_EQ(e[2].Record[13], 1);
    EXPECT_EQ(e[3].Flags & keisen_flag::kCornerBits, keisen_flag::kCorner1);
    EXPECT_EQ(e[3].Record[12], 1);
}

}  // namespace
}  // namespace vlk
