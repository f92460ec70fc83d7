// Grid points of the ruled-line manager: from caret places, of stored objects, and the
// ordering of drawn points.
#include <gtest/gtest.h>

#include "control/keisen/keisen_grid_point.h"
#include "control/keisen/keisen_manager.h"
#include "tests/control/keisen/keisen_manager_fixture.h"

namespace vlk {
namespace {

using KeisenManagerPointsTest = test::KeisenManagerFixture;

// Gives the one position as the point's character and as both bounds of its line, so a test can
// tell from a single number which point it got back after an exchange.
CKeisenGridPoint Point(int32_t row, int32_t position, int32_t x, int32_t side) {
    return CKeisenGridPoint(row, position, position, position, x, side);
}

TEST_F(KeisenManagerPointsTest, APointTakesTheCharacterAtItsColumnWithinItsParagraph) {
    // Each pair is a paragraph's first position and its length. The middle one is empty and shares
    // its start, 10, with the third, so a position alone does not tell the two apart.
    site.text = {7, {{0, 10}, {10, 0}, {10, 5}}};
    struct Case {
        int32_t para, column, half, bottom;
        // x counts half cells from 1, as 2 * column + half + 1: column 3 with its half set gives
        // 8. The side is 1 for the top and 2 for the bottom.
        int32_t position, first, last, x, side;
    };
    // Column 9 lies past the five characters of the third paragraph: the position stops at the
    // last one, 14, while x still follows the column to 19. The empty paragraph has no character
    // to name, so its position and both bounds are -1.
    for (const Case& c : {Case{0, 3, 1, 0, 3, 0, 9, 8, 1}, Case{2, 9, 0, 1, 14, 10, 14, 19, 2},
                          Case{1, 0, 0, 0, -1, -1, -1, 1, 1}}) {
        CKeisenGridPoint point;
        uint32_t textId = 0;
        ASSERT_EQ(manager.PointFromPos({0, 0, c.para, c.column, c.half, c.bottom}, point, textId), 1);
        // The id is that of the site's text, although the position passed in starts with 0.
        EXPECT_EQ(textId, 7u);
        EXPECT_EQ(point.GetRow(), c.para);
        EXPECT_EQ(point.GetPosition(), c.position) << c.para;
        EXPECT_EQ(point.GetFirst(), c.first) << c.para;
        EXPECT_EQ(point.GetLast(), c.last) << c.para;
        EXPECT_EQ(point.GetX(), c.x) << c.para;
        EXPECT_EQ(point.GetSide(), c.side) << c.para;
    }
    KeisenTextPos pos;
    // With row -1 the paragraph has to come from position 12, which lies in [10, 14]. x 6 is 2 * 2
    // + 1 + 1, hence column 2 with its half set.
    ASSERT_EQ(manager.PosFromPoint(pos, Point(-1, 12, 6, 2), {}), 1);
    EXPECT_EQ(pos.Para, 2);
    EXPECT_EQ(pos.Column, 2);
    EXPECT_EQ(pos.Half, 1);
    EXPECT_EQ(pos.BottomSide, 1);

    // Without the editing engine nothing can be attached.
    manager.SetEditSite(nullptr);
    CKeisenGridPoint point;
    uint32_t textId = 0;
    EXPECT_EQ(manager.PointFromPos({}, point, textId), 0);
    EXPECT_EQ(manager.GetLastError(), CKeisenManager::kErrorCannotAttach);
}

TEST_F(KeisenManagerPointsTest, CornersAndEndsAreOrderedWithoutSplittingAPoint) {
    // One row, b left of a: both orderings exchange the points whole.
    CKeisenGridPoint a = Point(3, 30, 9, 1);
    CKeisenGridPoint b = Point(3, 31, 2, 1);
    bool rows = false;
    bool xs = false;
    CKeisenManager::OrderCorners(a, b, rows, xs);
    EXPECT_EQ(a.GetPosition(), 31);
    EXPECT_EQ(a.GetX(), 2);
    EXPECT_TRUE(xs);
    // The orderings work in place, so both points are built afresh before the next call.
    a = Point(3, 30, 9, 1);
    b = Point(3, 31, 2, 1);
    CKeisenManager::OrderEnds(a, b);
    EXPECT_EQ(a.GetPosition(), 31);
    EXPECT_EQ(a.GetX(), 2);

    // Two rows, the lower one left: corners take the upper row with the smaller x, ends keep
    // each row with its own x.
    a = Point(5, 50, 3, 1);
    b = Point(2, 20, 8, 2);
    // xs still holds true from the first call, so the call has to write both flags, not just set
    // them. It ends false because 3 and 8 already stood in order, even though each x now belongs
    // to the other row.
    CKeisenManager::OrderCorners(a, b, rows, xs);
    EXPECT_EQ(a.GetRow(), 2);
    EXPECT_EQ(a.GetX(), 3);
    EXPECT_EQ(b.GetRow(), 5);
    EXPECT_EQ(b.GetX(), 8);
    EXPECT_TRUE(rows);
    EXPECT_FALSE(xs);
    a = Point(5, 50, 3, 1);
    b = Point(2, 20, 8, 2);
    // Here the points change places whole, so the upper row keeps its x of 8 and the result can
    // still describe a line that falls to the left.
    CKeisenManager::OrderEnds(a, b);
    EXPECT_EQ(a.GetRow(), 2);
    EXPECT_EQ(a.GetX(), 8);
}

TEST_F(KeisenManagerPointsTest, LinesKeepTheirDirectionAndBracesSnap) {
    struct Case {
        CKeisenGridPoint a, b;
        uint8_t shape;
        uint8_t startArrow;
    };
    // direction: 0 as drawn, 1 x exchanged, 3 rows exchanged, 2 both; a horizontal line drawn
    // right to left is stored with direction 0 and its arrows exchanged.
    for (const Case& c : {Case{Point(1, 10, 1, 1), Point(4, 40, 9, 1), 0, 1}, Case{Point(1, 10, 9, 1), Point(4, 40, 1, 1), 1, 1},
                          Case{Point(4, 40, 1, 1), Point(1, 10, 9, 1), 3, 1}, Case{Point(4, 40, 9, 1), Point(1, 10, 1, 1), 2, 1},
                          Case{Point(2, 20, 9, 1), Point(2, 21, 1, 1), 0, 0}}) {
        CKeisenGridPoint a = c.a;
        CKeisenGridPoint b = c.b;
        // Mark starts as 1 and the last field as 0, so an exchange of the arrows shows up as Mark
        // 0.
        KeisenShapeBlock shape{0, 7, 1, 0};
        CKeisenManager::NormalizeLine(a, b, shape);
        EXPECT_EQ(shape.Shape, c.shape) << c.a.GetX() << " " << c.a.GetRow();
        EXPECT_EQ(shape.Mark, c.startArrow) << c.a.GetX() << " " << c.a.GetRow();
        // Whatever the direction, the first point must not end up below the second; the shape
        // alone remembers how the line was drawn.
        EXPECT_FALSE(a.IsBelow(b));
    }

    // Two half cells across per half row: vertical; a steeper slope of x only: horizontal.
    CKeisenGridPoint a = Point(1, 10, 3, 1);
    // Both points are in row 1, but side 2 lies half a row under side 1. The x distance is 5 - 3 =
    // 2, which still counts as vertical, so b takes the x of a.
    CKeisenGridPoint b = Point(1, 11, 5, 2);
    KeisenShapeBlock shape;
    CKeisenManager::NormalizeBrace(a, b, nullptr, shape);
    EXPECT_EQ(shape.Shape, 0);
    EXPECT_EQ(b.GetX(), 3);
    a = Point(1, 10, 3, 1);
    // Now the distance is 9 - 3 = 6 over the same half row, which makes the brace horizontal.
    b = Point(1, 11, 9, 2);
    shape = {0, 0, CKeisenObject::kFreeBrace, 0};
    const CKeisenGridPoint tip = Point(1, 10, 6, 1);
    CKeisenManager::NormalizeBrace(a, b, &tip, shape);
    EXPECT_EQ(shape.Shape, 1);
    EXPECT_TRUE(a.IsSameRow(b));
    // The tip is kept relative to the brace's start: x 6 less x 3.
    EXPECT_EQ(shape.TipOffset, 3);
    // A tip outside the brace leaves a plain brace.
    const CKeisenGridPoint outside = Point(1, 10, 12, 1);
    shape = {0, 1, CKeisenObject::kFreeBrace, 0};
    // a and b are still the snapped points of the call before, spanning x 3 to 9, so a tip at 12
    // falls beyond the end.
    CKeisenManager::NormalizeBrace(a, b, &outside, shape);
    EXPECT_EQ(shape.Mark, 0);
}

TEST_F(KeisenManagerPointsTest, StoredEndsFollowTheDirectionOfTheLine) {
    CKeisenObject line = test::Diagonal(0, 10, 40, 2, 8);
    line.SetStartArrow(1);
    // The low bit of the direction exchanges the x values of the upper and lower ends; the next
    // bit says the line was drawn from its lower end.
    for (uint8_t direction = 0; direction < 4; ++direction) {
        line.SetShape(direction);
        CKeisenGridPoint upper;
        CKeisenGridPoint lower;
        // These ends are ordered by row: position 10 stays the upper one in all four directions,
        // and only the x values move.
        CKeisenManager::GetObjectEnds(line, upper, lower);
        EXPECT_EQ(upper.GetPosition(), 10);
        EXPECT_EQ(upper.GetX(), direction % 2 == 0 ? 2 : 8);
        EXPECT_EQ(lower.GetX(), direction % 2 == 0 ? 8 : 2);
        CKeisenGridPoint first;
        CKeisenGridPoint second;
        CKeisenGridPoint tip;
        // These ends are ordered as drawn. Direction 2 starts at the lower end, position 40 with x
        // 8; direction 3 starts there too, but with x 2.
        CKeisenManager::GetDrawnEnds(line, first, second, tip);
        EXPECT_EQ(first.GetPosition(), direction < 2 ? 10 : 40) << int{direction};
        EXPECT_EQ(first.GetX(), direction == 0 || direction == 2 ? (direction == 0 ? 2 : 8) : (direction == 1 ? 8 : 2))
            << int{direction};
    }
    CKeisenObject brace = test::FreeTipBrace(0, 10, 40, 5);
    // For a brace with a free tip the end mark gives the side of the tip, here the bottom.
    brace.SetEndMark(2);
    CKeisenGridPoint first;
    CKeisenGridPoint second;
    CKeisenGridPoint tip;
    CKeisenManager::GetDrawnEnds(brace, first, second, tip);
    // The stored offset of 5 is counted from the start at 10.
    EXPECT_EQ(tip.GetPosition(), 15);
    EXPECT_EQ(tip.GetSide(), 2);
}

}  // namespace
}  // namespace vlk
