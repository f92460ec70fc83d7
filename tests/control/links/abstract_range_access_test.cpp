// The binding object through which the engine reaches the document's abstract ranges.
#include "control/links/abstract_range_access.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "control/document/document_model.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace abstract_range_access_test {
namespace {

constexpr int16_t kPicked = CAbstractRangeTable::kPickedOut;
constexpr int16_t kHidden = CAbstractRangeTable::kHiddenBySelectList;

class AbstractRangeAccessTest : public ::testing::Test {
protected:
    // Bind answers 1 for a control and 0 for nullptr. A failed ASSERT here keeps the test body
    // from running on an unbound object.
    void SetUp() override { ASSERT_EQ(access.Bind(&document.control), 1); }
    // The argument 0 asks for the table without making one, so a null result tells that the
    // document holds none. Passing 1 here would spoil the tests that count on its absence.
    CAbstractRangeTable* HeldTable() { return document.Model().GetAbstractRangeTable(0); }

    // Declared before the access object, so that it is destroyed after it and the bound control
    // outlives its user.
    test::TestDocument document;
    CAbstractRangeAccess access;
};

}  // namespace

TEST(AbstractRangeAccessUnboundTest, WithoutAControlNothingIsMadeAndOnlyPickedOutCountsAsInside) {
    CAbstractRangeAccess access;
    EXPECT_EQ(access.Bind(nullptr), 0);
    EXPECT_EQ(access.AddRange(1, 2, kPicked), 0);
    EXPECT_EQ(access.GetRange(0, kPicked), nullptr);
    EXPECT_EQ(access.FindRange(1, kPicked), -1);
    // A missing table answers like an empty group: with nothing picked out every position counts
    // as inside, with nothing hidden no position does.
    EXPECT_TRUE(access.IsInRange(1, kPicked));
    EXPECT_FALSE(access.IsInRange(1, kHidden));
    EXPECT_EQ(access.RemoveGroup(kPicked), 0);
    EXPECT_EQ(access.MarkEndPickedOut(), 0);
}

TEST_F(AbstractRangeAccessTest, TestsAndRemovalsDoNotMakeTheTable) {
    EXPECT_EQ(access.RangeCount(kPicked), 0);
    EXPECT_FALSE(access.IsRangeStart(0, kPicked));
    EXPECT_EQ(access.RemoveRange(kPicked, 0), 0);
    // RemoveRange takes an index in the group, RemoveRangeAt a text position. Both have nothing to
    // remove here and answer 0.
    EXPECT_EQ(access.RemoveRangeAt(kPicked, 0), 0);
    EXPECT_TRUE(access.IsInRange(5, kPicked));
    EXPECT_FALSE(access.IsInRange(5, kHidden));
    EXPECT_EQ(access.ClearHiddenRanges(), 0);
    EXPECT_EQ(HeldTable(), nullptr);
    EXPECT_EQ(access.FindRange(0, kPicked), -1);  // a read makes it
    EXPECT_NE(HeldTable(), nullptr);
}

TEST_F(AbstractRangeAccessTest, PositionsInsideTheRangesOfEachKey) {
    ASSERT_EQ(access.AddRange(3, 5, kPicked), 1);
    ASSERT_EQ(access.AddRange(10, 12, kHidden), 1);
    struct Case {
        int32_t pos;
        bool picked;
        bool hidden;
    };
    // Both ends belong to a range: (3, 5) holds 3 and 5 but neither 2 nor 6. Position 10 is hidden
    // and not picked out, so the keys are looked up apart.
    const Case cases[] = {{2, false, false}, {3, true, false}, {5, true, false}, {6, false, false}, {10, false, true}, {12, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(access.IsInRange(c.pos, kPicked), c.picked);
        EXPECT_EQ(access.IsInRange(c.pos, kHidden), c.hidden);
    }
    EXPECT_TRUE(access.IsRangeStart(10, kHidden));
    // Position 4 lies inside (3, 5) and is not its start; the whole range goes, not just that
    // position.
    EXPECT_EQ(access.RemoveRangeAt(kPicked, 4), 1);
    EXPECT_EQ(access.RangeCount(kPicked), 0);
    // an empty picked-out group picks out every position
    EXPECT_TRUE(access.IsInRange(20, kPicked));
}

TEST_F(AbstractRangeAccessTest, RemovingTheLastGroupDeletesTheTable) {
    ASSERT_EQ(access.AddRange(3, 5, kPicked), 1);
    ASSERT_EQ(access.AddRange(10, 12, kHidden), 1);
    EXPECT_EQ(access.ClearHiddenRanges(), 1);
    EXPECT_NE(HeldTable(), nullptr);
    // A removal gives 1 while another group remains and -1 when the last one went. A table pointer
    // fetched before a -1 must not be used afterwards.
    EXPECT_EQ(access.RemoveGroup(kPicked), -1);
    EXPECT_EQ(HeldTable(), nullptr);
    // the body's edits reach no deleted table
    test::Append(document.Body(), test::Letters(5));
    EXPECT_TRUE(access.IsInRange(2, kPicked));
}

TEST_F(AbstractRangeAccessTest, UndoBringsBackAGroupWhoseRemovalDeletedTheTable) {
    ASSERT_EQ(access.AddRange(3, 5, kHidden), 1);
    // Closes the step that holds the add, so that the one Undo below takes back the removal alone.
    document.Journal().StoreUndoStep();
    ASSERT_EQ(access.ClearHiddenRanges(), -1);
    ASSERT_EQ(HeldTable(), nullptr);
    ASSERT_EQ(document.Journal().Undo(), 1);
    ASSERT_EQ(access.RangeCount(kHidden), 1);
    EXPECT_EQ(*access.GetRange(0, kHidden), (AbstractRange{3, 5}));
}

TEST_F(AbstractRangeAccessTest, TheEndOfTextUnitIsPickedOut) {
    test::Append(document.Body(), test::Letters(7));
    // The end-of-text unit is counted by GetCount, so it sits at the count less one.
    const int32_t last = document.Body().GetCount() - 1;
    ASSERT_EQ(access.MarkEndPickedOut(), 1);
    ASSERT_EQ(access.RangeCount(kPicked), 1);
    EXPECT_EQ(access.GetRange(0, kPicked)->start, last);
    EXPECT_EQ(access.GetRange(0, kPicked)->end, last);
    EXPECT_FALSE(access.IsInRange(last - 1, kPicked));
}

TEST_F(AbstractRangeAccessTest, HiddenRangesReachTheirParagraphEndsAfterALoadUpToTheEndOfText) {
    test::Append(document.Body(), u"ab\ncd\ref");  // the end-of-text unit at 8
    ASSERT_EQ(access.AddRange(0, 0, kHidden), 1);
    ASSERT_EQ(access.AddRange(4, 3, kHidden), 1);
    ASSERT_EQ(access.AddRange(8, 8, kHidden), 1);
    ASSERT_EQ(access.AddRange(9, 9, kHidden), 1);  // after the one at the end: left as it is
    // Each start is carried to its paragraph's break: (0, 0) ends at the break at 2, and the empty
    // (4, 3) at the break at 5. The range starting on the end-of-text unit at 8 is dropped, which
    // leaves three of the four.
    access.FitHiddenRangesAfterLoad();
    ASSERT_EQ(access.RangeCount(kHidden), 3);
    const AbstractRange expected[] = {{0, 2}, {4, 5}, {9, 9}};
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(*access.GetRange(i, kHidden), expected[i]);
}

}  // namespace abstract_range_access_test
}  // namespace vlk
