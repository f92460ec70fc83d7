/*
 * Checks that whatever refers to places in the body text keeps up when that text changes: ranges,
 * marks, abstract ranges, diagonals and the stale state of the cell contents. The fixture gives
 * the body 20 letters, and the tests then edit it and compare positions before and after. Other
 * tests replace the dependents with logging observers to see the order of notices, or edit other
 * stores to see that the body's tables stay as they are. The last one also takes a deletion back
 * through the undo journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/keisen/keisen_cell_contents.h"
#include "control/keisen/keisen_manager.h"
#include "control/links/abstract_range_table.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_range_table.h"
#include "control/textstore/text_store_observer.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

class TextStoreDependentsTest : public ::testing::Test {
protected:
    TextStoreDependentsTest() {
        // The cell contents are attached before the text goes in, and that insertion may mark them
        // stale, so the mark is cleared to let each test start from a known state.
        document.Model().SetKeisenCellContents(&cells);
        test::Append(document.Body(), test::Letters(20));
        cells.ClearStale();
    }

    TextRange Range(uint16_t id) {
        TextRange range;
        EXPECT_TRUE(document.Model().GetRangeTable(0)->CopyEntry(id, range));
        return range;
    }
    int32_t MarkPosition(uint16_t id) {
        // A failed lookup leaves -1, which no expected position equals.
        int32_t store = -1;
        int32_t position = -1;
        EXPECT_TRUE(document.Model().GetPositionTable(0)->GetMarkPlace(id, store, position));
        return position;
    }
    // A diagonal of the body from start to end; its index.
    void AddDiagonal(int32_t start, int32_t end) {
        CKeisenObject object;
        object.SetStart(start, CKeisenObject::kTopSide, 1);
        object.SetEnd(end, CKeisenObject::kTopSide, 9);
        int32_t index = 0;
        // A failed ASSERT leaves only this helper and not the calling test, and it needs a
        // function that returns void. The list has to exist before an index can be looked up, and
        // the object goes in at the index found for it.
        ASSERT_EQ(objects.EnsureList(), 1);
        ASSERT_EQ(objects.FindInsertIndex(object, index), 1);
        ASSERT_EQ(objects.InsertObject(index, object), 1);
    }
    CKeisenObject Diagonal() {
        CKeisenObject object;
        EXPECT_EQ(objects.GetObject(0, object), 1);
        return object;
    }
    AbstractRange Abstract(int32_t index) {
        const AbstractRange* range = document.Model().GetAbstractRangeTable(0)->GetRange(index, 1);
        // A missing range comes back as -1, -1, so the caller's comparison fails instead of a null
        // pointer being followed.
        return range != nullptr ? *range : AbstractRange{-1, -1};
    }

    test::TestDocument document;
    // Taken from document, which therefore has to stay declared above it.
    CKeisenManager& objects = *document.Model().GetKeisenManager();
    CKeisenCellContents cells;
};

TEST_F(TextStoreDependentsTest, EveryChangeOfTheBodyReachesEveryTable) {
    CTextStore& body = document.Body();
    uint16_t range = 0;
    ASSERT_TRUE(document.Model().GetRangeTable(1)->AddRange(0, 4, 10, range));
    ASSERT_TRUE(document.Model().GetPositionTable(1)->AddMark(3, 0, 12, nullptr));
    ASSERT_EQ(document.Model().GetAbstractRangeTable(1)->AddRange(6, 9, 1), 1);
    AddDiagonal(5, 15);

    // Everything registered lies behind position 1, so it all moves by 3: range 4..10 becomes
    // 7..13, the mark goes from 12 to 15, the abstract range starts at 9 and the diagonal at 8.
    ASSERT_EQ(body.InsertChars(1, 3, u"new"), 3);
    EXPECT_EQ(Range(range).start, 7);
    EXPECT_EQ(Range(range).end, 13);
    EXPECT_EQ(MarkPosition(3), 15);
    EXPECT_EQ(Abstract(0).start, 9);
    EXPECT_EQ(Diagonal().GetStartPos(), 8);
    EXPECT_TRUE(cells.IsStale());

    cells.ClearStale();
    // Two units go from in front of everything: the mark drops from 15 to 13, and the end of the
    // diagonal from 18 to 16.
    ASSERT_EQ(body.DeleteChars(0, 2), 2);
    EXPECT_EQ(Range(range).start, 5);
    EXPECT_EQ(MarkPosition(3), 13);
    EXPECT_EQ(Abstract(0).start, 7);
    EXPECT_EQ(Abstract(0).end, 10);
    EXPECT_EQ(Diagonal().GetEndPos(), 16);
    EXPECT_TRUE(cells.IsStale());

    // A replacement moves what lies after it by the change of length.
    int32_t diff = 0;
    // Two units become four, so what follows moves by 2: the range start goes from 5 to 7 and the
    // diagonal's from 6 to 8.
    ASSERT_TRUE(body.ReplaceCharsDefault(1, 2, 4, u"wxyz", diff));
    EXPECT_EQ(Range(range).start, 7);
    EXPECT_EQ(MarkPosition(3), 15);
    EXPECT_EQ(Abstract(0).start, 9);
    EXPECT_EQ(Diagonal().GetStartPos(), 8);

    // Emptying the text drops what lies in it.
    body.Clear();
    TextRange gone;
    EXPECT_FALSE(document.Model().GetRangeTable(0)->CopyEntry(range, gone));
    EXPECT_EQ(objects.GetObjectCount(), 0);
}

TEST_F(TextStoreDependentsTest, OtherStoresLeaveTheBodyTablesAlone) {
    ASSERT_EQ(document.Model().GetAbstractRangeTable(1)->AddRange(6, 9, 1), 1);
    AddDiagonal(5, 15);
    CTextStore& other = document.NewStore();
    test::Append(other, test::Letters(30));
    // Ten units go from the front of a store that belongs to the document but is not the body.
    // Applied to the body's tables by mistake, this would shift the range at 6 and the diagonal at
    // 5.
    EXPECT_EQ(other.DeleteChars(0, 10), 10);
    EXPECT_EQ(Abstract(0).start, 6);
    EXPECT_EQ(Diagonal().GetStartPos(), 5);

    CTextStore loose(nullptr, 0, true);
    test::Append(loose, test::Letters(30));
    EXPECT_EQ(Abstract(0).start, 6);
}

// Logs each notice as "<slot> <notice>".
class NoticeLog final : public ITextStoreObserver {
public:
    NoticeLog(std::vector<std::string>& log, int slot) : log_(log), slot_(std::to_string(slot)) {}
    void OnStoreTextInserted(CTextStore&, int32_t, int32_t) override { Add("inserted"); }
    void OnStoreTextDeleting(CTextStore&, int32_t, int32_t) override { Add("deleting"); }
    void OnStoreTextDeleted(CTextStore&, int32_t, int32_t) override { Add("deleted"); }
    void OnStoreCleared(CTextStore&) override { Add("cleared"); }

private:
    void Add(const char* notice) { log_.push_back(slot_ + " " + notice); }
    // Held by reference, so the log must outlive its observers.
    std::vector<std::string>& log_;
    std::string slot_;
};

TEST_F(TextStoreDependentsTest, NoticesReachTheDependentsInSlotOrder) {
    std::vector<std::string> log;
    std::vector<NoticeLog> dependents;
    // All observers are made before the first address is handed out below, because a growing
    // vector moves its elements.
    for (int slot = 0; slot < static_cast<int>(kTextStoreDependentCount); ++slot) dependents.emplace_back(log, slot);
    // Registered last slot first: the order is the slots', not the registrations'.
    for (int slot = static_cast<int>(kTextStoreDependentCount) - 1; slot >= 0; --slot) {
        document.Stores().SetDependent(static_cast<TextStoreDependent>(slot), &dependents[static_cast<size_t>(slot)]);
    }

    ASSERT_EQ(document.Body().InsertChars(0, 2, u"xy"), 2);
    ASSERT_EQ(document.Body().DeleteChars(0, 1), 1);
    document.Body().Clear();
    // One notice reaches all slots before the next is sent. A deletion sends two, one before and
    // one after the text goes, while Clear sends a single notice of its own.
    std::vector<std::string> expected;
    for (const char* notice : {"inserted", "deleting", "deleted", "cleared"}) {
        for (size_t slot = 0; slot < kTextStoreDependentCount; ++slot) {
            expected.push_back(std::to_string(slot) + " " + notice);
        }
    }
    EXPECT_EQ(log, expected);

    // A store of no document's table tells nobody.
    log.clear();
    CTextStore loose(nullptr, 0, true);
    test::Append(loose, test::Letters(3));
    EXPECT_TRUE(log.empty());
    // The observers end with this test body but the document lives on in the fixture, so the slots
    // are emptied before their pointers go stale.
    for (int slot = 0; slot < static_cast<int>(kTextStoreDependentCount); ++slot) {
        document.Stores().SetDependent(static_cast<TextStoreDependent>(slot), nullptr);
    }
}

TEST_F(TextStoreDependentsTest, AbstractRangesFollowTypingAndDeletion) {
    CAbstractRangeTable& table = *document.Model().GetAbstractRangeTable(1);
    CTextStore& body = document.Body();
    ASSERT_EQ(table.AddRange(4, 8, 1), 1);
    // The end is the last position inside the range, so an empty range has its end one below its
    // start.
    ASSERT_EQ(table.AddRange(12, 11, 1), 1);  // empty

    ASSERT_EQ(body.InsertChars(4, 1, u"a"), 1);  // at the first position: joins the range
    EXPECT_EQ(Abstract(0).start, 4);
    EXPECT_EQ(Abstract(0).end, 9);
    ASSERT_EQ(body.InsertChars(10, 1, u"b"), 1);  // right after its last position: does not
    EXPECT_EQ(Abstract(0).end, 9);
    EXPECT_EQ(Abstract(1).start, 14);
    // The two earlier insertions have moved the empty range from 12..11 to 14..13; two units typed
    // at its start make it 14..15.
    ASSERT_EQ(body.InsertChars(14, 2, u"cd"), 2);  // fills the empty range
    EXPECT_EQ(Abstract(1).end, 15);

    // Opens a new step, so that the two deletions below are undone together and the typing above
    // stays.
    document.Journal().StoreUndoStep();
    // Positions 2 to 6 go. Of range 4..9 only 7, 8 and 9 are left, which become 2..4, and the
    // other range moves from 14..15 to 9..10.
    ASSERT_EQ(body.DeleteChars(2, 5), 5);  // the first half of range 0
    EXPECT_EQ(Abstract(0).start, 2);
    EXPECT_EQ(Abstract(0).end, 4);
    // Positions 7 to 11 cover 9..10 completely, so that range is removed rather than kept as an
    // empty one.
    ASSERT_EQ(body.DeleteChars(7, 5), 5);  // all of range 1
    EXPECT_EQ(table.RangeCount(1), 1);

    // The removed range comes back where it was once the text is back.
    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(table.RangeCount(1), 2);
    EXPECT_EQ(Abstract(1).start, 14);
    EXPECT_EQ(Abstract(1).end, 15);
    EXPECT_EQ(document.site.clears, 0);
}

}  // namespace
}  // namespace vlk
