#include <gtest/gtest.h>

#include "control/keisen/keisen_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "tests/control/keisen/keisen_manager_fixture.h"

namespace vlk {
namespace {

using test::Diagonal;
using test::FreeTipBrace;
using KeisenManagerTest = test::KeisenManagerFixture;

TEST_F(KeisenManagerTest, WithoutAListEveryAccessFailsWithError1) {
    CKeisenObject object;
    int32_t index = 0;
    EXPECT_EQ(manager.GetObjectCount(), 0);
    EXPECT_EQ(manager.GetObject(0, object), 0);
    EXPECT_EQ(manager.GetLastError(), CKeisenManager::kErrorNoList);
    manager.SetError(0);
    EXPECT_EQ(manager.InsertObject(0, object), 0);
    EXPECT_EQ(manager.GetLastError(), CKeisenManager::kErrorNoList);
    EXPECT_EQ(manager.FindFirstOfText(0, index), -1);
    EXPECT_EQ(manager.RemoveObject(0), 0);
    // the text edits have nothing to do
    EXPECT_EQ(manager.ShiftForInsert(0, 0, 5), 1);
    EXPECT_EQ(manager.ShiftForDelete(0, 0, 5, 0), 1);
}

TEST_F(KeisenManagerTest, ObjectsAreKeptByTextWithTheirPositionsInOrder) {
    Add(Diagonal(2, 5, 9));
    Add(Diagonal(0, 30, 4));  // stored with its positions exchanged
    Add(Diagonal(2, 1, 3));
    Add(Diagonal(2, 5, 7));  // after the equal start
    EXPECT_EQ(At(0).GetStartPos(), 4);
    EXPECT_EQ(At(0).GetEndPos(), 30);
    EXPECT_EQ(At(1).GetStartPos(), 1);
    EXPECT_EQ(At(2).GetEndPos(), 9);
    EXPECT_EQ(At(3).GetEndPos(), 7);
    int32_t index = -1;
    EXPECT_EQ(manager.FindFirstOfText(2, index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(manager.FindFirstOfText(1, index), 0);
    EXPECT_EQ(index, 1);

    CKeisenObject object;
    EXPECT_EQ(manager.GetObject(4, object), 0);
    EXPECT_EQ(manager.GetLastError(), CKeisenManager::kErrorBadIndex);
}

TEST_F(KeisenManagerTest, TheDeleteRuleMovesAnAnchorIntoTheRunOrBeforeIt) {
    struct Case {
        bool edge;
        int32_t p, s, n, limit;
        int32_t moved;
        bool changed;
    };
    for (const Case& c : {Case{false, 10, 4, 3, 100, 7, true}, Case{false, 5, 4, 3, 100, 4, true},
                          Case{false, 4, 4, 3, 100, 4, false}, Case{true, 4, 4, 3, 100, 3, true},
                          Case{true, 0, 0, 3, 100, 0, true}, Case{false, 3, 8, 2, 2, 1, true},
                          Case{false, 3, 8, 2, 0, -1, true}}) {
        manager.SetEdgeInsert(c.edge);
        int32_t p = c.p;
        EXPECT_EQ(manager.ApplyDeleteRule(p, c.s, c.n, c.limit), c.changed) << c.p << " " << c.s;
        EXPECT_EQ(p, c.moved) << c.p << " " << c.s;
    }
}

TEST_F(KeisenManagerTest, AnchorsFollowInsertionsAndDeletionsOfTheirText) {
    Add(Diagonal(0, 4, 12));
    Add(Diagonal(1, 4, 12));
    Add(FreeTipBrace(0, 2, 20, 10));

    EXPECT_EQ(manager.ShiftForInsert(0, 4, 3), 1);  // at the diagonal's start: only the edge-insert flag moves it
    // The brace's start stays, its tip moves with the text.
    EXPECT_EQ(At(0).GetStartPos(), 2);
    EXPECT_EQ(At(0).GetEndPos(), 23);
    EXPECT_EQ(At(0).GetTipOffset(), 13);
    EXPECT_EQ(At(1).GetStartPos(), 4);
    EXPECT_EQ(At(1).GetEndPos(), 15);
    EXPECT_EQ(At(2).GetEndPos(), 12);  // another text

    // A deletion from the brace's start over its tip puts the tip on the start: the brace
    // loses its free tip. A run that holds the diagonal's start moves it to the run's start.
    EXPECT_EQ(manager.ShiftForDelete(0, 2, 14, 200), 1);
    EXPECT_EQ(At(0).GetSubType(), 0);
    EXPECT_EQ(At(0).GetEndPos(), 9);
    EXPECT_EQ(At(1).GetStartPos(), 2);
    EXPECT_EQ(At(1).GetEndPos(), 2);

    // With the edge-insert flag an insertion at an anchor moves it, and a deleted run puts it
    // one before the run.
    manager.SetEdgeInsert(true);
    EXPECT_EQ(manager.ShiftForInsert(1, 4, 1), 1);
    EXPECT_EQ(At(2).GetStartPos(), 5);
    EXPECT_EQ(manager.ShiftForDelete(1, 5, 2, 200), 1);
    EXPECT_EQ(At(2).GetStartPos(), 4);
    manager.SetEdgeInsert(false);
}

TEST_F(KeisenManagerTest, ALimitKeepsAnchorsInsideTheTextAndLimit0EmptiesIt) {
    Add(Diagonal(0, 2, 30));
    Add(Diagonal(0, 25, 40, 1, 1));
    Add(Diagonal(1, 0, 1));
    // After deleting 5 at 10 the text has 12 positions: every anchor at 12 or beyond ends at 11;
    // the second object's anchors meet there and it goes.
    EXPECT_EQ(manager.ShiftForDelete(0, 10, 5, 12), 1);
    ASSERT_EQ(manager.GetObjectCount(), 2);
    EXPECT_EQ(At(0).GetStartPos(), 2);
    EXPECT_EQ(At(0).GetEndPos(), 11);
    // Limit 0: the text is empty, nothing of it stays, whatever lay before the run.
    EXPECT_EQ(manager.ShiftForDelete(0, 5, 1, 0), 1);
    ASSERT_EQ(manager.GetObjectCount(), 1);
    EXPECT_EQ(At(0).GetTextId(), 1u);
}

TEST_F(KeisenManagerTest, AnchorsOfARunMoveOntoOnePosition) {
    CKeisenObject bottom = Diagonal(0, 12, 30);
    bottom.SetStartSide(CKeisenObject::kBottomSide);
    Add(bottom);
    Add(Diagonal(0, 11, 14, 5, 5));  // both anchors meet at the target: it goes
    Add(Diagonal(0, 40, 50));
    EXPECT_EQ(manager.MoveAnchorsToPos(0, 10, 20, 15, false), 1);
    ASSERT_EQ(manager.GetObjectCount(), 2);
    EXPECT_EQ(At(0).GetStartPos(), 12);  // a bottom-side anchor stays without all sides
    EXPECT_EQ(manager.MoveAnchorsToPos(0, 10, 20, 15, true), 1);
    EXPECT_EQ(At(0).GetStartPos(), 15);
    EXPECT_EQ(At(1).GetStartPos(), 40);
}

TEST_F(KeisenManagerTest, AsADependentOfTheStoresItHearsEveryChange) {
    CTextStore& body = document.Body();
    test::Append(body, test::Letters(20));
    CTextStore& other = document.NewStore();
    test::Append(other, test::Letters(20));
    Add(Diagonal(body.GetId(), 5, 15));
    Add(Diagonal(other.GetId(), 2, 4));

    ASSERT_EQ(body.InsertChars(0, 2, u"ab"), 2);
    EXPECT_EQ(At(0).GetStartPos(), 7);
    ASSERT_EQ(body.DeleteChars(10, 10), 10);
    EXPECT_EQ(At(0).GetEndPos(), 10);

    // An appended text brings its objects along, moved by where it went.
    const int32_t offset = body.GetCount() - 1;
    ASSERT_TRUE(body.AppendStore(other));
    ASSERT_EQ(manager.GetObjectCount(), 2);
    EXPECT_EQ(At(1).GetTextId(), body.GetId());
    EXPECT_EQ(At(1).GetStartPos(), offset + 2);

    body.Clear();
    EXPECT_EQ(manager.GetObjectCount(), 0);
}

TEST_F(KeisenManagerTest, AnAppendedTextsObjectsFollowTheTargetsInStartOrder) {
    CTextStore& body = document.Body();
    test::Append(body, test::Letters(10));
    CTextStore& other = document.NewStore();
    test::Append(other, test::Letters(10));
    const int32_t offset = body.GetCount() - 1;
    Add(Diagonal(body.GetId(), 1, 2));
    Add(Diagonal(body.GetId(), offset, offset));  // at the end mark: the insertion leaves it
    for (int32_t start : {0, 1, 5, 6}) Add(Diagonal(other.GetId(), start, start + 1));
    Add(Diagonal(other.GetId() + 1, 0, 1));  // a later text keeps its place after them

    ASSERT_TRUE(body.AppendStore(other));
    ASSERT_EQ(manager.GetObjectCount(), 7);
    const std::vector<int32_t> starts{1, offset, offset, offset + 1, offset + 5, offset + 6};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(At(i).GetTextId(), body.GetId()) << i;
        EXPECT_EQ(At(i).GetStartPos(), starts[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(At(1).GetEndPos(), offset);  // the target's own object stays before the equal one
    EXPECT_EQ(At(6).GetTextId(), other.GetId() + 1u);
}

}  // namespace
}  // namespace vlk
