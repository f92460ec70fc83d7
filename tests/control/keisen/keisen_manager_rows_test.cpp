// The ruled-line manager around row insertions, row removals and column changes of a table.
#include <gtest/gtest.h>

#include "control/keisen/keisen_manager.h"
#include "tests/control/keisen/keisen_manager_fixture.h"

namespace vlk {
namespace {

using test::Diagonal;

class KeisenManagerRowsTest : public test::KeisenManagerFixture {
protected:
    // Three rows of ten characters: [0, 9], [10, 19], [20, 29].
    KeisenManagerRowsTest() { site.text = {0, {{0, 10}, {10, 10}, {20, 10}}}; }

    static CKeisenObject OnSides(int32_t start, int16_t startSide, int32_t end, int16_t endSide) {
        CKeisenObject object = Diagonal(0, start, end);
        object.SetStartSide(startSide);
        object.SetEndSide(endSide);
        return object;
    }

    const KeisenLayoutKey key{1};
};

TEST_F(KeisenManagerRowsTest, RowsInsertedAfterARowTakeTheAnchorsOfItsBottomEdge) {
    EXPECT_EQ(manager.EndParaEdit(), 1);  // no bracket: nothing to do
    Add(OnSides(19, CKeisenObject::kBottomSide, 25, CKeisenObject::kTopSide));
    ASSERT_EQ(manager.BeginParaEdit(key, 0, 1, 1, 1), 1);
    EXPECT_TRUE(manager.IsEditOpen());
    EXPECT_EQ(manager.ShiftForInsert(0, 20, 5), 1);  // the new row of five
    ASSERT_EQ(manager.EndParaEdit(), 1);
    EXPECT_EQ(At(0).GetStartPos(), 20);
    EXPECT_EQ(At(0).GetEndPos(), 30);
    // The bracket closed: an insertion at an anchor leaves it again.
    EXPECT_EQ(manager.ShiftForInsert(0, 20, 1), 1);
    EXPECT_EQ(At(0).GetStartPos(), 20);
}

TEST_F(KeisenManagerRowsTest, RowsInsertedBeforeARowMoveTheAnchorsAtItsStartDown) {
    Add(OnSides(10, CKeisenObject::kTopSide, 25, CKeisenObject::kTopSide));
    ASSERT_EQ(manager.BeginParaEdit(key, 0, 1, 0, 1), 1);
    EXPECT_EQ(manager.ShiftForInsert(0, 10, 5), 1);  // at the anchor: it stays until the bracket ends
    EXPECT_EQ(At(0).GetStartPos(), 10);
    ASSERT_EQ(manager.EndParaEdit(), 1);
    EXPECT_EQ(At(0).GetStartPos(), 15);
    EXPECT_EQ(At(0).GetEndPos(), 30);
}

TEST_F(KeisenManagerRowsTest, RemovingARowTakesItsObjectsAndPullsInTheEndsInIt) {
    Add(Diagonal(0, 12, 15));  // inside the row
    Add(Diagonal(0, 5, 15));   // ends in it
    Add(Diagonal(0, 15, 25));  // starts in it: the deletion of the text moves it
    ASSERT_EQ(manager.BeginParaRemoval(key, 0, 1, 0, 1), 1);
    ASSERT_EQ(manager.GetObjectCount(), 2);
    EXPECT_EQ(At(0).GetEndPos(), 9);  // the last character of the row before
    EXPECT_EQ(At(1).GetStartPos(), 15);
    EXPECT_EQ(manager.CloseEdit(), 1);
    EXPECT_FALSE(manager.IsEditOpen());

    // After mode, the only row without a following one: nothing changes.
    site.text = {0, {{0, 10}}};
    Add(Diagonal(0, 2, 4));
    ASSERT_EQ(manager.BeginParaRemoval(key, 0, 0, 1, 1), 1);
    EXPECT_EQ(manager.GetObjectCount(), 3);
    EXPECT_EQ(manager.CloseEdit(), 1);
}

TEST_F(KeisenManagerRowsTest, ColumnsMoveTheEndsRightOfThemAndDeleteTheObjectsInsideTheBand) {
    // The band: column 2, one column wide, in row 0: x 5 to 6.
    Add(Diagonal(0, 1, 8, 3, 9));
    Add(Diagonal(0, 2, 7, 5, 6));
    Add(Diagonal(0, 12, 18, 5, 9));  // another row
    ASSERT_EQ(manager.InsertColumns(key, 0, 0, 1, 1, 2, 0, 1, true, false), 1);
    EXPECT_EQ(At(0).GetStartX(), 3);
    EXPECT_EQ(At(0).GetEndX(), 11);
    EXPECT_EQ(At(1).GetStartX(), 7);
    EXPECT_EQ(At(1).GetEndX(), 8);
    EXPECT_EQ(At(2).GetStartX(), 5);

    ASSERT_EQ(manager.DeleteColumns(key, 0, 0, 1, 1, 3, 0, 1, true), 1);  // x 7 to 8
    ASSERT_EQ(manager.GetObjectCount(), 2);
    EXPECT_EQ(At(0).GetEndX(), 9);
    EXPECT_EQ(At(1).GetStartPos(), 12);
}

}  // namespace
}  // namespace vlk
