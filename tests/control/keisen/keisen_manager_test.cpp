#include <gtest/gtest.h>

#include "control/keisen/keisen_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

CKeisenObject Diagonal(uint32_t text, int32_t start, int32_t end) {
    CKeisenObject object;
    object.SetTextId(text);
    object.SetStart(start, CKeisenObject::kTopSide, 1);
    object.SetEnd(end, CKeisenObject::kTopSide, 9);
    return object;
}

// A vertical brace of type 2 with its tip `tip` positions after its start.
CKeisenObject FreeTipBrace(int32_t start, int32_t end, int32_t tip) {
    CKeisenObject object = Diagonal(0, start, end);
    object.SetKind(CKeisenObject::kBrace);
    object.SetSubType(CKeisenObject::kFreeBrace);
    object.SetEndX(object.GetStartX());
    object.SetTipOffset(tip);
    return object;
}

CKeisenObject At(CKeisenManager& manager, int32_t index) {
    CKeisenObject object;
    EXPECT_EQ(manager.GetObject(index, object), 1);
    return object;
}

TEST(KeisenManagerTest, ObjectsAreKeptByTextWithTheirPositionsInOrder) {
    CKeisenManager manager;
    EXPECT_EQ(manager.AddObject(Diagonal(2, 5, 9)), 0);
    EXPECT_EQ(manager.AddObject(Diagonal(0, 30, 4)), 0);
    EXPECT_EQ(manager.AddObject(Diagonal(2, 1, 3)), 1);
    EXPECT_EQ(At(manager, 0).GetStartPos(), 4);
    EXPECT_EQ(At(manager, 0).GetEndPos(), 30);
    bool found = false;
    EXPECT_EQ(manager.FindFirstOfText(2, found), 1);
    EXPECT_TRUE(found);
    EXPECT_EQ(manager.FindFirstOfText(1, found), 1);
    EXPECT_FALSE(found);

    CKeisenObject object;
    EXPECT_EQ(manager.GetObject(3, object), 0);
    EXPECT_EQ(manager.GetLastError(), CKeisenManager::kErrorBadIndex);
}

TEST(KeisenManagerTest, TheDeleteRuleMovesAnAnchorIntoTheRunOrBeforeIt) {
    CKeisenManager manager;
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

TEST(KeisenManagerTest, AnchorsFollowInsertionsAndDeletionsOfTheirText) {
    CKeisenManager manager;
    static_cast<void>(manager.AddObject(Diagonal(0, 4, 12)));
    static_cast<void>(manager.AddObject(Diagonal(1, 4, 12)));
    static_cast<void>(manager.AddObject(FreeTipBrace(2, 20, 10)));

    manager.ShiftForInsert(0, 4, 3);  // at the diagonal's start: only the edge-insert flag moves it
    // The brace's start stays, its tip moves with the text.
    EXPECT_EQ(At(manager, 0).GetStartPos(), 2);
    EXPECT_EQ(At(manager, 0).GetEndPos(), 23);
    EXPECT_EQ(At(manager, 0).GetTipOffset(), 13);
    EXPECT_EQ(At(manager, 1).GetStartPos(), 4);
    EXPECT_EQ(At(manager, 1).GetEndPos(), 15);
    EXPECT_EQ(At(manager, 2).GetEndPos(), 12);  // another text

    // A deletion from the brace's start over its tip puts the tip on the start: the brace
    // loses its free tip.
    manager.ShiftForDelete(0, 2, 14, 200);
    EXPECT_EQ(At(manager, 0).GetSubType(), 0);
    EXPECT_EQ(At(manager, 0).GetEndPos(), 9);
    EXPECT_EQ(At(manager, 1).GetStartPos(), 2);
    EXPECT_EQ(At(manager, 1).GetEndPos(), 2);

    // An object whose anchors meet goes; an emptied text takes every object with it.
    CKeisenObject collapsed = Diagonal(1, 4, 12);
    collapsed.SetEndX(collapsed.GetStartX());
    static_cast<void>(manager.AddObject(collapsed));
    manager.ShiftForDelete(1, 0, 20, 5);
    EXPECT_EQ(manager.GetObjectCount(), 3);
    manager.ShiftForDelete(0, 0, 1, 0);
    EXPECT_EQ(manager.GetObjectCount(), 1);
}

TEST(KeisenManagerTest, AsADependentOfTheStoresItHearsEveryChange) {
    test::TestDocument document;
    CKeisenManager manager;
    document.Stores().SetDependent(TextStoreDependent::kRuledLineGrid, &manager);
    CTextStore& body = document.Body();
    test::Append(body, test::Letters(20));
    static_cast<void>(manager.AddObject(Diagonal(body.GetId(), 5, 15)));

    ASSERT_EQ(body.InsertChars(0, 2, u"ab"), 2);
    EXPECT_EQ(At(manager, 0).GetStartPos(), 7);
    ASSERT_EQ(body.DeleteChars(10, 10), 10);
    EXPECT_EQ(At(manager, 0).GetEndPos(), 10);
    body.Clear();
    EXPECT_EQ(manager.GetObjectCount(), 0);
    document.Stores().SetDependent(TextStoreDependent::kRuledLineGrid, nullptr);
}

}  // namespace
}  // namespace vlk
