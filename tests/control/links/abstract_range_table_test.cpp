/*
 * Exercises the table of abstract ranges directly: ordered adding, lookup by position, following
 * text edits, removal and undo. The fixture creates an engine, takes the table from its document
 * model and fills one group, and the tests compare the group read back through Ranges with the
 * expected list. Undo tests share the control's journal and must store a step between the setup
 * and the change they take back. Edit and removal tests work on separate tables built without a
 * document.
 */
#include "control/links/abstract_range_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk {
namespace abstract_range_table_test {

// An add at an index beyond 16 bits is taken back at that index, not at its low 16 bits.
TEST(AbstractRangeTableTest, UndoOfAnAddRemovesTheRangeAtAnIndexBeyondSixteenBits) {
    // The site is declared before the control that is set up with it, so it is destroyed after the
    // control.
    test::FakeUndoControlSite site;
    CVireonControl control;
    ASSERT_EQ(CreateEngine(control, site), 1);
    CAbstractRangeTable& table = *GetDocumentModel(control)->GetAbstractRangeTable(1);
    // 0x10000 ranges fill the indexes 0 to 65535, so the next one gets the index 65536, whose low
    // 16 bits are 0.
    constexpr int32_t kExisting = 0x10000;
    CAbstractRangeGroup* group = table.GetGroup(CAbstractRangeTable::kPickedOut);
    ASSERT_NE(group, nullptr);
    // Written straight into the group, past AddRange and its undo records. The ranges (0, 0), (2,
    // 2), (4, 4) and so on must be in ascending order already, as nothing sorts them here.
    for (int32_t i = 0; i < kExisting; ++i) group->ranges.push_back({2 * i, 2 * i});

    CUndoJournal& journal = *control.GetUndoJournal();
    journal.StoreUndoStep();
    // It starts at 131072, after the last existing start of 131070, and so goes to the end of the
    // group.
    ASSERT_EQ(table.AddRange(2 * kExisting, 2 * kExisting + 1, CAbstractRangeTable::kPickedOut), 1);
    ASSERT_EQ(journal.Undo(), 1);

    ASSERT_EQ(table.RangeCount(CAbstractRangeTable::kPickedOut), kExisting);
    EXPECT_EQ(table.GetRange(0, CAbstractRangeTable::kPickedOut)->start, 0);
    // The count alone would be right whichever range was removed. Had index 0 been taken, the
    // first start would be 2 and the last one 131072 instead of 131070.
    EXPECT_EQ(table.GetRange(kExisting - 1, CAbstractRangeTable::kPickedOut)->start, 2 * (kExisting - 1));
}

namespace {

constexpr int16_t kPicked = CAbstractRangeTable::kPickedOut;
constexpr int16_t kHidden = CAbstractRangeTable::kHiddenBySelectList;

// Copies the ranges, so the result can be compared after the table has changed.
std::vector<AbstractRange> Ranges(const CAbstractRangeTable& table, int16_t key) {
    std::vector<AbstractRange> ranges;
    for (int32_t i = 0; i < table.RangeCount(key); ++i) ranges.push_back(*table.GetRange(i, key));
    return ranges;
}

// A table with its document, its journal and picked-out ranges (2, 4), (7, 6) empty, (9, 12).
class AbstractRangeTableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateEngine(control, site), 1);
        site.journal = control.GetUndoJournal();
        table = GetDocumentModel(control)->GetAbstractRangeTable(1);
        ASSERT_NE(table, nullptr);
        // Added out of order on purpose: the tests rely on the table sorting them by start, with
        // the empty (7, 6) at index 1.
        for (const AbstractRange& range : std::vector<AbstractRange>{{9, 12}, {2, 4}, {7, 6}}) {
            ASSERT_EQ(table->AddRange(range.start, range.end, kPicked), 1);
        }
    }

    test::FakeUndoControlSite site;
    CVireonControl control;
    // Borrowed from the document model; the fixture does not delete it.
    CAbstractRangeTable* table = nullptr;
};

}  // namespace

TEST_F(AbstractRangeTableFixture, AddedRangesAreOrderedAndARangeHoldingTheStartIsOverwritten) {
    EXPECT_EQ(Ranges(*table, kPicked), (std::vector<AbstractRange>{{2, 4}, {7, 6}, {9, 12}}));
    // The start 10 lies in (9, 12), so that range is replaced as a whole and not merged: position
    // 9 is no longer covered.
    ASSERT_EQ(table->AddRange(10, 20, kPicked), 1);
    EXPECT_EQ(Ranges(*table, kPicked), (std::vector<AbstractRange>{{2, 4}, {7, 6}, {10, 20}}));
}

TEST_F(AbstractRangeTableFixture, ContainmentFindAndRangeStartByPosition) {
    struct Case {
        int32_t pos;
        bool contained;
        int32_t index;
        bool isStart;
    };
    // The last position of a range is contained but is no start: 4 finds index 0 and 12 finds
    // index 2. An empty range has an index of its own, which is why (9, 12) is at 2, yet position
    // 7 neither finds it nor counts as its start.
    const Case cases[] = {
        {1, false, -1, false}, {2, true, 0, true},    {4, true, 0, false},    {5, false, -1, false},
        {7, false, -1, false},  // the empty range holds nothing
        {9, true, 2, true},    {12, true, 2, false}, {13, false, -1, false}, {-1, false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(table->Contains(c.pos, kPicked), c.contained);
        EXPECT_EQ(table->FindRange(c.pos, kPicked), c.index);
        EXPECT_EQ(table->IsRangeStart(c.pos, kPicked), c.isStart);
    }
    EXPECT_FALSE(table->Contains(3, kHidden));
    EXPECT_EQ(table->FindRange(3, kHidden), -1);
}

// The range that answered last is tried first; it must never answer once it is gone or moved.
TEST_F(AbstractRangeTableFixture, TheRangeThatAnsweredLastFollowsItsRangeAndGoesWithIt) {
    // This lookup makes (9, 12) the range that answered last, so the following edits work against
    // a filled cache.
    ASSERT_TRUE(table->Contains(10, kPicked));
    // The new range moves (9, 12) from index 2 to 3. A cache that kept the old index would now
    // point at the empty (7, 6).
    ASSERT_EQ(table->AddRange(0, 0, kPicked), 1);  // in front of the cached range
    EXPECT_TRUE(table->Contains(10, kPicked));
    EXPECT_FALSE(table->Contains(8, kPicked));
    table->TextDeleted(9, 4);  // the cached range (9, 12) goes
    EXPECT_FALSE(table->Contains(9, kPicked));
    EXPECT_FALSE(table->Contains(10, kPicked));
    // Fills the cache again, now with (2, 4), before the insertion moves that range to (7, 9).
    ASSERT_TRUE(table->Contains(3, kPicked));
    table->TextInserted(1, 5);
    EXPECT_FALSE(table->Contains(3, kPicked));
    EXPECT_TRUE(table->Contains(8, kPicked));
}

TEST_F(AbstractRangeTableFixture, RangesFollowInsertionsAndDeletions) {
    struct Case {
        const char* name;
        bool insert;
        int32_t pos;
        int32_t n;
        std::vector<AbstractRange> after;
    };
    // An insertion before a range moves both its ends; one at its start or inside moves the end
    // alone, so the empty (7, 6) grows to (7, 8). A deletion takes away the covered positions and
    // closes the gap: removing 8 to 10 leaves 11 and 12 of (9, 12), which become (8, 9). A range
    // whose positions are all deleted goes, while an empty range is kept and moved.
    const Case cases[] = {
        {"typing at a range's first position joins it", true, 2, 1, {{2, 5}, {8, 7}, {10, 13}}},
        {"typing right after its last position does not", true, 5, 1, {{2, 4}, {8, 7}, {10, 13}}},
        {"typing at an empty range fills it", true, 7, 2, {{2, 4}, {7, 8}, {11, 14}}},
        {"a deletion covering a range removes it", false, 1, 5, {{2, 1}, {4, 7}}},
        {"deleting a range's first half keeps the rest", false, 8, 3, {{2, 4}, {7, 6}, {8, 9}}},
        {"deleting inside a range shortens it", false, 3, 1, {{2, 3}, {6, 5}, {8, 11}}},
        {"deleting from a range's start to its end removes it", false, 2, 3, {{4, 3}, {6, 9}}},
        {"a deletion before every range moves them", false, 0, 2, {{0, 2}, {5, 4}, {7, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table for each case, so that one case's edit does not change the start of the
        // next. The fixture's own ranges stay untouched.
        CAbstractRangeTable copy(nullptr);
        for (const AbstractRange& range : Ranges(*table, kPicked)) ASSERT_EQ(copy.AddRange(range.start, range.end, kPicked), 1);
        if (c.insert) {
            copy.TextInserted(c.pos, c.n);
        } else {
            copy.TextDeleted(c.pos, c.n);
        }
        EXPECT_EQ(Ranges(copy, kPicked), c.after);
    }
}

TEST(AbstractRangeTableTest, RemovingRangesByKeyAndIndex) {
    CAbstractRangeTable table(nullptr);
    // The result tells what is left: -1 when the table has no group, 1 when something was removed
    // and a group remains, 0 when nothing matched. The index -1 stands for the whole group.
    EXPECT_EQ(table.RemoveRanges(kPicked, -1), -1);  // no group at all
    ASSERT_EQ(table.AddRange(1, 2, kPicked), 1);
    ASSERT_EQ(table.AddRange(5, 6, kPicked), 1);
    ASSERT_EQ(table.AddRange(3, 4, kHidden), 1);
    EXPECT_EQ(table.RemoveRanges(7, -1), 0);
    // Two ranges have the indexes 0 and 1, so 2 is just past the end. Below zero, -1 alone has a
    // meaning and -2 is refused.
    EXPECT_EQ(table.RemoveRanges(kPicked, 2), 0);
    EXPECT_EQ(table.RemoveRanges(kPicked, -2), 0);
    EXPECT_EQ(table.RemoveRanges(kPicked, 0), 1);
    EXPECT_EQ(Ranges(table, kPicked), (std::vector<AbstractRange>{{5, 6}}));
    // The picked-out group goes entirely, but the hidden one is still there, so the answer is 1
    // and not -1.
    EXPECT_EQ(table.RemoveRanges(kPicked, -1), 1);
    EXPECT_EQ(table.RangeCount(kPicked), 0);
    EXPECT_FALSE(table.IsEmpty());
    EXPECT_EQ(table.RemoveRanges(kHidden, -1), -1);
    EXPECT_TRUE(table.IsEmpty());
}

TEST_F(AbstractRangeTableFixture, UndoOfAGroupRemovalPutsEveryRangeBack) {
    CUndoJournal& journal = *control.GetUndoJournal();
    // Keeps the three adds of SetUp out of the step that is undone; otherwise the Undo would take
    // them back as well.
    journal.StoreUndoStep();
    // The -1 reports that no group is left, but the table object itself stays, so the pointer
    // still serves after the Undo. The empty (7, 6) has to come back in its place too.
    ASSERT_EQ(table->RemoveRanges(kPicked, -1), -1);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(Ranges(*table, kPicked), (std::vector<AbstractRange>{{2, 4}, {7, 6}, {9, 12}}));
}

}  // namespace abstract_range_table_test
}  // namespace vlk
