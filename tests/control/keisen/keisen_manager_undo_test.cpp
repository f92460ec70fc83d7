// Undo and redo bring ruled-line objects back with the text they are anchored to.
#include <gtest/gtest.h>

#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object_list.h"
#include "control/keisen/keisen_search.h"
#include "tests/control/keisen/keisen_manager_fixture.h"

namespace vlk {
namespace {

using test::Diagonal;
using test::FreeTipBrace;

class KeisenManagerUndoTest : public test::KeisenManagerFixture {
protected:
    // Start and end position of every object, in list order.
    std::vector<std::pair<int32_t, int32_t>> Anchors() {
        std::vector<std::pair<int32_t, int32_t>> anchors;
        for (int32_t i = 0; i < manager.GetObjectCount(); ++i) anchors.emplace_back(At(i).GetStartPos(), At(i).GetEndPos());
        return anchors;
    }
};

TEST_F(KeisenManagerUndoTest, UndoAndRedoBringObjectsBackWithTheText) {
    CTextStore& body = document.Body();
    test::Append(body, test::Letters(30));
    Add(Diagonal(body.GetId(), 5, 15));
    Add(Diagonal(body.GetId(), 20, 22, 3, 3));
    const auto drawn = Anchors();

    document.Journal().StoreUndoStep();
    ASSERT_EQ(body.InsertChars(5, 3, u"xyz"), 3);  // at the first start: it stays
    const auto typed = std::vector<std::pair<int32_t, int32_t>>{{5, 18}, {23, 25}};
    EXPECT_EQ(Anchors(), typed);

    document.Journal().StoreUndoStep();
    ASSERT_EQ(body.DeleteChars(3, 23), 23);  // holds the first start; the second object collapses
    const auto deleted = std::vector<std::pair<int32_t, int32_t>>{{3, 3}};
    EXPECT_EQ(Anchors(), deleted);

    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(Anchors(), typed);
    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(Anchors(), drawn);
    EXPECT_EQ(test::TextOf(body), test::Letters(30));

    ASSERT_EQ(document.Journal().Redo(), 1);
    EXPECT_EQ(Anchors(), typed);
    ASSERT_EQ(document.Journal().Redo(), 1);
    EXPECT_EQ(Anchors(), deleted);
    EXPECT_EQ(document.site.clears, 0);
}

TEST_F(KeisenManagerUndoTest, TypingMovesEveryLaterObjectAndUndoPutsThemBack) {
    CTextStore& body = document.Body();
    test::Append(body, test::Letters(60));
    Add(Diagonal(body.GetId(), 2, 40));  // spans the caret: only its end moves
    for (int32_t i = 0; i < 25; ++i) Add(Diagonal(body.GetId(), 10 + i, 11 + i));  // past the window
    Add(FreeTipBrace(body.GetId(), 36, 50, 4));
    Add(Diagonal(body.GetId() + 1, 0, 5));  // another text: untouched
    const auto drawn = Anchors();

    document.Journal().StoreUndoStep();
    ASSERT_EQ(body.InsertChars(8, 2, u"xy"), 2);
    auto typed = drawn;
    typed[0].second += 2;
    for (size_t i = 1; i + 1 < typed.size(); ++i) {
        typed[i].first += 2;
        typed[i].second += 2;
    }
    EXPECT_EQ(Anchors(), typed);
    EXPECT_EQ(At(26).GetTipOffset(), 4);

    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(Anchors(), drawn);
    ASSERT_EQ(document.Journal().Redo(), 1);
    EXPECT_EQ(Anchors(), typed);
}

TEST_F(KeisenManagerUndoTest, AReplayedClearNeedsAnEmptyList) {
    CTextStore& body = document.Body();
    test::Append(body, test::Letters(30));
    Add(Diagonal(body.GetId(), 5, 15));
    Add(FreeTipBrace(body.GetId(), 8, 12, 2));
    CKeisenObjectList& list = *manager.GetList();

    // The whole content cleared and put back by undo.
    document.Journal().StoreUndoStep();
    ASSERT_EQ(list.Clear(), 1);
    EXPECT_EQ(manager.GetObjectCount(), 0);
    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(manager.GetObjectCount(), 2);
    EXPECT_EQ(At(1).GetTipOffset(), 2);

    // A clear entry replayed over a list that holds records (put there past the journal) is
    // refused and changes nothing.
    document.Journal().StoreUndoStep();
    ASSERT_EQ(list.Clear(), 1);
    {
        CUndoSuspension suspension(&document.Journal());
        Add(Diagonal(body.GetId(), 1, 2));
    }
    EXPECT_EQ(document.Journal().Undo(), 0);
    ASSERT_EQ(manager.GetObjectCount(), 1);
    EXPECT_EQ(At(0).GetEndPos(), 2);
}

TEST_F(KeisenManagerUndoTest, UndoFreesAMadeBufferAndRemakesAFreedOne) {
    Add(Diagonal(0, 5, 15));
    CKeisenObjectList& list = *manager.GetList();

    // The buffer let go, journaled as such: undo makes an empty one, redo lets it go again.
    document.Journal().StoreUndoStep();
    ASSERT_EQ(list.FreeBuffer(), 1);
    ASSERT_EQ(list.Journal(CKeisenRecordBuffer::kBufferFreed, 0, 0), 1);
    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_TRUE(list.HasBuffer());
    EXPECT_EQ(manager.GetObjectCount(), 0);
    ASSERT_EQ(document.Journal().Redo(), 1);
    EXPECT_FALSE(list.HasBuffer());

    // A buffer made and journaled: undo lets it go, redo makes it again.
    document.Journal().StoreUndoStep();
    ASSERT_EQ(list.CreateBuffer(), 1);
    ASSERT_EQ(list.Journal(CKeisenRecordBuffer::kBufferCreated, 0, 0), 1);
    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_FALSE(list.HasBuffer());
    ASSERT_EQ(document.Journal().Redo(), 1);
    EXPECT_TRUE(list.HasBuffer());
    Add(Diagonal(0, 1, 2));
    EXPECT_EQ(manager.GetObjectCount(), 1);
}

TEST_F(KeisenManagerUndoTest, TheSearchFindsObjectsTouchingARange) {
    Add(Diagonal(0, 2, 4));
    Add(Diagonal(0, 10, 30));
    Add(Diagonal(0, 40, 50));
    Add(Diagonal(1, 0, 100));
    CKeisenSearch search(manager);
    CKeisenObject object;
    int32_t relative = -1;

    EXPECT_EQ(search.FindFirst(2, 0, 100, object, relative), 0);  // a text without objects
    EXPECT_EQ(search.FindFirst(0, 5, 9, object, relative), 0);    // between two objects
    // Only the lower row of the second object lies in the range: it is still found.
    ASSERT_EQ(search.FindFirst(0, 30, 45, object, relative), 1);
    EXPECT_EQ(relative, 1);
    ASSERT_EQ(search.FindNext(object, relative), 1);
    EXPECT_EQ(relative, 2);
    EXPECT_EQ(object.GetStartPos(), 40);
    EXPECT_EQ(search.FindNext(object, relative), 0);

    int32_t absolute = -1;
    ASSERT_EQ(search.GetAbsoluteIndex(1, 0, absolute), 1);
    EXPECT_EQ(absolute, 3);
    EXPECT_EQ(search.GetAbsoluteIndex(2, 0, absolute), 0);
}

}  // namespace
}  // namespace vlk
