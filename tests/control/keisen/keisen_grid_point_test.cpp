/*
 * Pins the arithmetic of a grid point and the line queries of a flag snapshot. A point has two
 * independent parts, the row part (row, position, first, last and side) and x; swaps and partial
 * assignments move one part and leave the other alone. The snapshot keeps a flag word and a line
 * record for each position, and must be allocated before its arrays are filled.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "control/keisen/keisen_grid_point.h"

namespace vlk {
namespace {

CKeisenGridPoint PointAt(int32_t row, int32_t side, int32_t x = 5) { return {row, 40, 30, 50, x, side}; }

TEST(KeisenGridPointTest, RowsCompareByRowThenByEdge) {
    struct Case {
        CKeisenGridPoint a, b;
        bool above, below, sameRow;
        int64_t distance;
    };
    // The distance counts row edges: twice the row difference plus the side difference, without a
    // sign. From row 6 side 1 to row 3 side 2 it is 13 - 8 = 5; from row 3 side 2 to row 4 side 1
    // it is 9 - 8 = 1.
    const Case cases[] = {
        {PointAt(3, 1), PointAt(3, 1), false, false, true, 0},
        {PointAt(3, 1), PointAt(3, 2), true, false, false, 1},
        {PointAt(3, 2), PointAt(4, 1), true, false, false, 1},
        {PointAt(6, 1), PointAt(3, 2), false, true, false, 5},
        {PointAt(3, 2), PointAt(3, 1), false, true, false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.IsAbove(c.b), c.above) << c.a.GetRow() << "/" << c.a.GetSide() << " " << c.b.GetRow() << "/" << c.b.GetSide();
        EXPECT_EQ(c.a.IsBelow(c.b), c.below) << c.a.GetRow() << "/" << c.a.GetSide() << " " << c.b.GetRow() << "/" << c.b.GetSide();
        EXPECT_EQ(c.a.IsSameRow(c.b), c.sameRow) << c.a.GetRow() << "/" << c.a.GetSide();
        EXPECT_EQ(c.a.RowDistance(c.b), c.distance) << c.a.GetRow() << "/" << c.a.GetSide();
        EXPECT_EQ(c.b.RowDistance(c.a), c.distance) << c.a.GetRow() << "/" << c.a.GetSide();
    }
    // The extremes make the row difference 4294967295; doubling it and adding the side difference
    // of 1 needs more than 32 bits, so the sum has to be done in 64.
    const CKeisenGridPoint far(INT32_MAX, 0, 0, 0, INT32_MAX, 2);
    EXPECT_EQ(far.RowDistance(CKeisenGridPoint(INT32_MIN, 0, 0, 0, INT32_MIN, 1)), int64_t{UINT32_MAX} * 2 + 1);
    EXPECT_EQ(far.XDistance(CKeisenGridPoint(INT32_MIN, 0, 0, 0, INT32_MIN, 1)), int64_t{UINT32_MAX});
}

TEST(KeisenGridPointTest, PositionsAndXAreClassifiedAgainstRanges) {
    const CKeisenGridPoint point(2, 40, 30, 50, 7, 1);
    for (const auto& [position, expected] : {std::pair{29, 1}, {30, 2}, {50, 2}, {51, 3}}) {
        EXPECT_EQ(point.ClassifyPosition(CKeisenGridPoint(0, position, 0, 0, 0, 1)), expected) << position;
    }
    // The roles turn round here: this point's own position 40 is placed in the given range, and
    // below means a number smaller than the range's start, not a place lower on the page.
    EXPECT_EQ(point.ClassifyPositionIn(41, 60), CKeisenGridPoint::kBelowRange);
    EXPECT_EQ(point.ClassifyPositionIn(40, 40), CKeisenGridPoint::kInRange);
    EXPECT_EQ(point.ClassifyPositionIn(0, 39), CKeisenGridPoint::kAboveRange);
    EXPECT_EQ(point.ClassifyXIn(8, 9), CKeisenGridPoint::kBelowRange);
    EXPECT_EQ(point.ClassifyXIn(1, 7), CKeisenGridPoint::kInRange);
    EXPECT_EQ(point.ClassifyXIn(1, 6), CKeisenGridPoint::kAboveRange);
}

TEST(KeisenGridPointTest, RowAndXPartsMoveSeparately) {
    CKeisenGridPoint a(1, 10, 8, 12, 3, 1);
    CKeisenGridPoint b(4, 40, 35, 45, 9, 2);
    a.SwapRows(b);
    EXPECT_EQ(a.GetRow(), 4);
    EXPECT_EQ(a.GetPosition(), 40);
    EXPECT_EQ(a.GetFirst(), 35);
    EXPECT_EQ(a.GetLast(), 45);
    EXPECT_EQ(a.GetSide(), 2);
    EXPECT_EQ(a.GetX(), 3);
    EXPECT_EQ(b.GetRow(), 1);
    EXPECT_EQ(b.GetX(), 9);
    a.SwapX(b);
    EXPECT_EQ(a.GetX(), 9);
    EXPECT_TRUE(a.IsRightOf(CKeisenGridPoint(0, 0, 0, 0, 8, 1)));

    CKeisenGridPoint c;
    c.AssignX(b);
    EXPECT_EQ(c.GetX(), 3);
    EXPECT_EQ(c.GetRow(), 0);
    c.AssignRow(a);
    EXPECT_TRUE(c.IsSameRow(a));
    EXPECT_EQ(c.GetPosition(), 40);
    EXPECT_EQ(c.GetX(), 3);
    EXPECT_EQ(&c.Assign(c), &c);
    EXPECT_EQ(c.Assign(a).GetX(), 9);
}

TEST(KeisenFlagSnapshotTest, QueriesReadTheLineBitsOfTheNamedSides) {
    CKeisenFlagSnapshot snapshot;
    ASSERT_EQ(snapshot.Allocate(4), 1);
    snapshot.FlagWords()[1] = 0x2;  // lower vertical
    snapshot.FlagWords()[2] = 0x4;  // top line
    // A marker value, so that the second allocation can be seen to clear the records and not just
    // the flags.
    snapshot.LineRecords()[2][0] = 7;
    // Naming both sides asks for a line on either one: position 1 has only the lower vertical, yet
    // the answer is true.
    constexpr uint32_t kBoth = CKeisenFlagSnapshot::kUpperSide | CKeisenFlagSnapshot::kLowerSide;
    EXPECT_TRUE(snapshot.HasVertical(1, kBoth));
    EXPECT_TRUE(snapshot.HasVertical(1, CKeisenFlagSnapshot::kLowerSide));
    EXPECT_FALSE(snapshot.HasVertical(1, CKeisenFlagSnapshot::kUpperSide));
    EXPECT_FALSE(snapshot.HasHorizontal(1, kBoth));
    EXPECT_TRUE(snapshot.HasHorizontal(2, CKeisenFlagSnapshot::kUpperSide));
    EXPECT_FALSE(snapshot.HasHorizontal(2, CKeisenFlagSnapshot::kLowerSide));
    EXPECT_FALSE(snapshot.HasVertical(2, kBoth));
    // Four positions run from 0 to 3, so -1 and 4 fall just outside and must answer false.
    EXPECT_FALSE(snapshot.HasVertical(-1, kBoth));
    EXPECT_FALSE(snapshot.HasVertical(4, kBoth));

    // Allocating again clears both arrays; 0 empties the snapshot and reports 0.
    ASSERT_EQ(snapshot.Allocate(4), 1);
    EXPECT_FALSE(snapshot.HasVertical(1, kBoth));
    EXPECT_EQ(snapshot.LineRecords()[2][0], 0);
    EXPECT_EQ(snapshot.Allocate(0), 0);
    EXPECT_EQ(snapshot.GetCount(), 0);
    EXPECT_TRUE(snapshot.FlagWords().empty());
    EXPECT_FALSE(snapshot.HasVertical(0, kBoth));
    ASSERT_EQ(snapshot.Allocate(6), 1);
    EXPECT_EQ(snapshot.GetCount(), 6);
}

}  // namespace
}  // namespace vlk
