#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/tablerows/keisen_line_grid.h"

namespace vlk {
namespace {

// A grid of 12 half positions standing on half row 4.
class KeisenLineGridEditTest : public ::testing::Test {
protected:
    KeisenLineGridEditTest() { EXPECT_EQ(grid.Resize(12), 1); }

    void Vertical(CKeisenLineGrid& g, int32_t x, uint16_t sides, int16_t style = 3, uint16_t code = 0x10) {
        g.SetVerticalAt({x, x, sides, style, 0xFF00, 1, code});
    }
    void Horizontal(CKeisenLineGrid& g, int32_t from, int32_t to, uint16_t sides, int16_t style = 2, uint16_t code = 0x10) {
        static_cast<void>(g.SetHorizontalRange({from, to, sides, style, 0xFF, 4, code}));
    }

    CKeisenLineGrid grid;
};

TEST_F(KeisenLineGridEditTest, ClearingTheLastKindLineClearsTheKind) {
    // Upper vertical and bottom line at 3: clearing the vertical line leaves no kind.
    Vertical(grid, 3, 1, 3, 0x20);
    Horizontal(grid, 3, 3, 2);
    ASSERT_EQ(grid.GetFlags(3) & keisen_flag::kKindMask, 0x20);
    grid.ClearLine(3, keisen_flag::kUpperVertical, true);
    EXPECT_EQ(grid.GetFlags(3), keisen_flag::kBottomLine);
    EXPECT_EQ(grid.GetRecord(3)->Style[0], 0);
    EXPECT_EQ(grid.GetRecord(3)->Style[3], 2) << "the other line keeps its attributes";

    // Two lines named at once clear the flags only.
    Vertical(grid, 5, 3);
    grid.ClearLine(5, keisen_flag::kUpperVertical | keisen_flag::kLowerVertical, false);
    EXPECT_EQ(grid.GetFlags(5), 0);
    EXPECT_EQ(grid.GetRecord(5)->Style[0], 3);
    // Bits without lines clear those bits alone.
    grid.SetFlags(6, keisen_flag::kEndLeft);
    grid.ClearLine(6, keisen_flag::kEndLeft, false);
    EXPECT_EQ(grid.GetFlags(6), 0);
}

TEST_F(KeisenLineGridEditTest, JunctionsAndCornerMarksFollowTheLinesThatMeet) {
    CKeisenLineGrid below;
    ASSERT_EQ(below.Resize(12), 1);
    Horizontal(grid, 4, 4, 3);
    Vertical(grid, 4, 1);  // above-left of the top line
    Vertical(grid, 5, 2);  // below-right of the top line, the lower half of the row
    Vertical(below, 5, 1);
    EXPECT_EQ(grid.GetJunction(4, 1, nullptr), 4 | 2);
    EXPECT_EQ(grid.GetJunction(4, 2, &below), 1 | 2);
    EXPECT_EQ(grid.GetJunction(4, 2, nullptr), 1);
    EXPECT_EQ(grid.GetJunction(3, 1, nullptr), 0) << "no top line at 3";
    EXPECT_EQ(grid.GetJunction(12, 1, nullptr), 0);

    // Marks are only set where the lines meet: kind 8 (below-left) is not there.
    grid.SetCornerMarks(4, 1, 4 | 8 | 2, nullptr);
    EXPECT_EQ(grid.GetRecord(4)->Corner[0], 1);
    EXPECT_EQ(grid.GetRecord(4)->Corner[1], 2);
    EXPECT_EQ(grid.GetCornerSummary(4), keisen_flag::kCorner1 | keisen_flag::kCorner2);
    EXPECT_EQ(grid.GetCornerBits(4, 1, nullptr, false), 4 | 2);
    EXPECT_EQ(grid.GetCornerBits(4, 1, nullptr, true), 4 | 2);

    grid.ToggleCornerMarks(4, 1, 4, nullptr);
    EXPECT_EQ(grid.GetCornerSummary(4), keisen_flag::kCorner2);
    grid.ClearCornerMarks(4, 1, 2);
    EXPECT_EQ(grid.GetCornerSummary(4), 0);
    EXPECT_EQ(grid.GetCornerSummary(-1), 0);

    // Clearing the top line takes the marks it ends in.
    grid.SetCornerMarks(4, 1, 4, nullptr);
    grid.ClearHorizontal(4, 4, 1);
    EXPECT_EQ(grid.GetCornerSummary(4), 0);
    EXPECT_FALSE(grid.HasHorizontal(4, 1));
    EXPECT_TRUE(grid.HasHorizontal(4, 2));
}

TEST_F(KeisenLineGridEditTest, RangesCopyWithoutOverwritingUnreadSourcesAndClipAtTheEnd) {
    for (const int32_t x : {2, 3, 4}) Vertical(grid, x, 1, static_cast<int16_t>(x));
    // Destination behind the source: copied from the last position backwards.
    grid.CopyRange(2, 4, 3, 1);
    for (const int32_t x : {3, 4, 5}) EXPECT_EQ(grid.GetRecord(x)->Style[0], x - 1) << x;
    EXPECT_EQ(grid.GetRecord(2)->Style[0], 2);

    // A destination near the end copies only what fits.
    grid.CopyRange(2, 5, 10, 1);
    EXPECT_EQ(grid.GetRecord(10)->Style[0], 2);
    EXPECT_EQ(grid.GetRecord(11)->Style[0], 2);

    // Moving vacates the positions no destination covers.
    grid.MoveVerticalRange(2, 5, 0, 1);
    for (const int32_t x : {0, 1, 2, 3}) EXPECT_TRUE(grid.HasVertical(x, 1)) << x;
    EXPECT_FALSE(grid.HasVertical(4, 1));
    EXPECT_FALSE(grid.HasVertical(5, 1));
    EXPECT_EQ(grid.GetRecord(0)->Style[0], 2);
    EXPECT_EQ(grid.GetRecord(5)->Style[0], 0);

    // Horizontal moves need a destination in the grid and take the corner marks along.
    Horizontal(grid, 6, 7, 1);
    grid.SetFlags(6, 0);
    grid.MoveHorizontalRange(6, 7, 12, 1);
    EXPECT_TRUE(grid.HasHorizontal(6, 1));
    grid.MoveHorizontalRange(6, 7, 8, 1);
    EXPECT_FALSE(grid.HasHorizontal(6, 1));
    EXPECT_TRUE(grid.HasHorizontal(8, 1));
    EXPECT_TRUE(grid.HasHorizontal(9, 1));
    EXPECT_EQ(grid.GetRecord(9)->Style[2], 2);
}

TEST_F(KeisenLineGridEditTest, LinesAndAttributesCopyBetweenHalvesAndGrids) {
    Vertical(grid, 1, 1, 7);
    Vertical(grid, 2, 2, 8);
    grid.CopyUpperToLower(0, 11);
    EXPECT_TRUE(grid.HasVertical(1, 2));
    EXPECT_EQ(grid.GetRecord(1)->Style[1], 7);
    EXPECT_FALSE(grid.HasVertical(2, 2)) << "no upper line there: the lower one is cleared";

    grid.SetVerticalAttributes(0, 11, 2, {9, 0xABCD, 5, true, false, true});
    EXPECT_EQ(grid.GetRecord(1)->Style[1], 9);
    EXPECT_EQ(grid.GetRecord(1)->Color[1], 0xFF00u) << "colour unchanged";
    EXPECT_EQ(grid.GetRecord(1)->Back[1], 1) << "the back colour changes only with the colour";
    EXPECT_EQ(grid.GetRecord(1)->Style[0], 7);

    Horizontal(grid, 0, 0, 3, 6, 0x20);
    grid.CopyHorizontalFrom(0, 3, 5, 1);
    EXPECT_TRUE(grid.HasHorizontal(4, 1));
    EXPECT_FALSE(grid.HasHorizontal(4, 2));
    EXPECT_EQ(grid.GetLineKind(4, 0), 2);
    EXPECT_EQ(grid.GetRecord(5)->Style[2], 6);

    // Bottom lines from another grid, corner mark 3 only over a lower vertical line here.
    CKeisenLineGrid other;
    ASSERT_EQ(other.Resize(12), 1);
    Horizontal(other, 1, 2, 2, 4);
    std::vector<KeisenLineRecord> records(other.Records().begin(), other.Records().end());
    records[1].Corner[2] = 1;
    records[2].Corner[2] = 1;
    grid.TakeBottomLinesFrom(other.Flags(), records);
    EXPECT_TRUE(grid.HasHorizontal(1, 2));
    EXPECT_FALSE(grid.HasHorizontal(0, 2)) << "cleared where the other has none";
    EXPECT_EQ(grid.GetCornerSummary(1), keisen_flag::kCorner3);
    EXPECT_EQ(grid.GetCornerSummary(2), 0);

    grid.TakeUpperVerticalsFrom(other.Flags(), other.Records());
    EXPECT_FALSE(grid.HasVertical(1, 1));
    // Shorter arrays count as lineless.
    grid.TakeBottomLinesFrom({}, {});
    EXPECT_FALSE(grid.HasHorizontal(1, 2));
}

TEST_F(KeisenLineGridEditTest, MovingALineClearsItAtTheSource) {
    Horizontal(grid, 3, 3, 1, 5, 0x20);
    grid.SetCornerMarks(3, 1, 0, nullptr);
    grid.MoveLine(8, 3, 0x334);
    EXPECT_TRUE(grid.HasHorizontal(8, 1));
    EXPECT_EQ(grid.GetLineKind(8, 0), 2);
    EXPECT_EQ(grid.GetRecord(8)->Style[2], 5);
    EXPECT_EQ(grid.GetFlags(3), 0);
    EXPECT_EQ(grid.GetRecord(3)->Style[2], 0);

    // Copying adds to a line already at the target and clears its end marks.
    Vertical(grid, 9, 2);
    grid.SetFlags(9, keisen_flag::kEndRight);
    grid.CopyLine(9, 8, 0x34);
    EXPECT_TRUE(grid.HasVertical(9, 2));
    EXPECT_TRUE(grid.HasHorizontal(9, 1));
    EXPECT_EQ(grid.GetFlags(9) & keisen_flag::kEndRight, 0);
}

TEST_F(KeisenLineGridEditTest, PiecesReportTheLinesAroundACharacterCell) {
    // The first character of a row: half position 1 or 2 gives p = 0.
    Vertical(grid, 1, 3, 4);
    Vertical(grid, 2, 1, 5);
    Horizontal(grid, 0, 1, 1, 6);
    Horizontal(grid, 1, 1, 2, 7);
    for (const int32_t x : {1, 2, -3}) EXPECT_EQ(grid.GetPieceBits(x), 0x1u | 0x2 | 0x4 | 0x10 | 0x20 | 0x80) << x;
    const KeisenPiece piece = grid.GetPiece(1);
    EXPECT_EQ(piece.RightEdge[0].Style, 5);
    EXPECT_EQ(piece.RightEdge[1].Style, 0) << "an absent line gives zeros";
    EXPECT_EQ(piece.LeftEdge[1].Style, 4);
    EXPECT_EQ(piece.Horizontal[0].Style, 6);
    EXPECT_EQ(piece.Horizontal[3].Style, 7);
    EXPECT_EQ(piece.Horizontal[3].Back, 4);
    EXPECT_EQ(grid.GetPieceBits(40), 0u);
    EXPECT_EQ(grid.GetLineStatus(), 0xFu);
    grid.ClearArrays();
    EXPECT_EQ(grid.GetLineStatus(), 0u);
}

}  // namespace
}  // namespace vlk
