// The range list and the cancelling of the caret's ranges: IRanges Release by kind, the saved
// and pending lists, the range-status event and the command-state flags.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "tests/control/editing/caret_move_fixture.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

using Events = std::vector<std::pair<int32_t, int32_t>>;

// Follows ranges through the places that hold them: the caret's current range, the list, the saved
// list and the pending list. Fill sets up a starting mix, then Release, CancelRange or
// ResetEditing runs, and the tests compare the counts, the caret's range, the events logged in
// host_ and the control's status flags. Cancelled listed ranges stay on the saved list until the
// next cancel, the next range begun or a reset lets them go.
class RangeListTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"abcdef\nghij");
        Control().SetEventSink(&host_);
    }
    void TearDown() override {
        Control().SetEventSink(nullptr);
        EditEngineFixture::TearDown();
    }
    CEditCaret& Caret() { return EditRoot().GetCaret(); }
    CEditRange& Ranges() { return EditRoot().GetRanges(); }
    // Lists `listed` ranges, puts `pending` on the pending list and, when asked, begins a range
    // at the caret.
    void Fill(int32_t listed, int32_t pending, bool current) {
        // These units are empty, without a span; only their number matters here.
        for (int32_t i = 0; i < listed; ++i) Ranges().Append(std::make_unique<CRangeUnit>());
        for (int32_t i = 0; i < pending; ++i) Ranges().AppendPending(std::make_unique<CRangeUnit>());
        // A failed ASSERT leaves Fill only; the test that called it goes on.
        if (current) { ASSERT_EQ(Caret().BeginRange(0), 1); }
        // Comes last, so that events of the setting up are not taken for those of the step under
        // test.
        host_.events.clear();
    }

    RangeEventLog host_;
};

TEST_F(RangeListTest, ReleaseDropsTheSelectionsItsKindNames) {
    struct Case {
        int32_t kind;
        int32_t listed;
        int32_t saved;
        int32_t pending;
        bool current;  // the caret's range is still there
        Events events;
    };
    // Each case starts from two listed ranges, a pending one and a current one. Kind 0 keeps the
    // pending range; kReleasePending drops it with the caret's range but keeps the list.
    const Case cases[] = {
        {0, 0, 2, 1, false, {{1, 0}}},                    // every listed range to the saved list
        {CEditRange::kReleasePending, 2, 0, 0, false, {{1, 0}}},
        {CEditRange::kReleasePendingOnly, 2, 0, 0, true, {}},  // the pending ranges alone
    };
    for (const Case& c : cases) {
        Fill(2, 1, true);
        Caret().SetState2Bits(caret_state2::kStale);
        EXPECT_TRUE(Ranges().Release(c.kind)) << c.kind;
        EXPECT_EQ(Ranges().GetCount(), c.listed) << c.kind;
        EXPECT_EQ(Ranges().GetSavedCount(), c.saved) << c.kind;
        EXPECT_EQ(Ranges().GetPendingCount(), c.pending) << c.kind;
        EXPECT_EQ(Caret().GetCurrentRange() != nullptr, c.current) << c.kind;
        EXPECT_EQ(host_.events, c.events) << c.kind;
        EXPECT_EQ(Caret().GetState2() & caret_state2::kStale, 0u) << "the caret is placed again";
        // Start the next case empty.
        Caret().DropCurrentRange();
        static_cast<void>(Ranges().ClearPending());
        // Two steps empty the list: this one moves its units to the saved list and ReleaseSaved
        // lets them go. In the other order they would still be saved afterwards.
        static_cast<void>(Ranges().MoveAllToSaved());
        Ranges().ReleaseSaved();
    }
}

TEST_F(RangeListTest, ReleasingAnEmptyListDropsNothingAndTellsNoOne) {
    // Flag 2 is one that a real cancel clears, so it shows whether an empty release touches the
    // states.
    Control().SetStatusFlag(2);
    EXPECT_TRUE(Ranges().Release(0));
    EXPECT_TRUE(Ranges().Release(CEditRange::kReleasePendingOnly));
    EXPECT_TRUE(host_.events.empty());
    EXPECT_TRUE(Control().TestStatusFlag(2));  // the command states stay as they were
    EXPECT_EQ(Caret().CancelRange(CEditCaret::kCancelListed, 0), 0);
}

TEST_F(RangeListTest, ACancelReportsByItsFlagsAndModeAndLeavesTheStatesOfNoRange) {
    struct Case {
        int32_t functionMode;
        int32_t flags;
        Events events;
    };
    // In function mode 1 the event is {1, 0}, or {1, 7} by the flag; mode 4 gives {2, 10}.
    // kCancelNoEvent silences only the event: the status flags below change all the same.
    const Case cases[] = {
        {1, 0, {{1, 0}}},
        {1, CEditCaret::kCancelStatus7, {{1, 7}}},
        {1, CEditCaret::kCancelNoEvent, {}},
        {4, 0, {{2, 10}}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Control().SetFunctionMode(c.functionMode), 1);
        Fill(0, 0, true);
        // Each flag is first put to the opposite of what the cancel must leave, so none can pass
        // by its earlier value.
        for (const int32_t flag : {2, 9, 10, 11, 34, 35, 42, 130}) Control().SetStatusFlag(flag);
        for (const int32_t flag : {8, 41}) Control().ClearStatusFlag(flag);
        EXPECT_EQ(Caret().CancelRange(CEditCaret::kCancelListed, c.flags), 1);
        EXPECT_EQ(host_.events, c.events) << c.functionMode << " " << c.flags;
        for (const int32_t flag : {8, 41}) EXPECT_TRUE(Control().TestStatusFlag(flag)) << flag;
        for (const int32_t flag : {2, 9, 10, 11, 34, 35, 42, 130}) EXPECT_FALSE(Control().TestStatusFlag(flag)) << flag;
    }
}

TEST_F(RangeListTest, TheSavedListKeepsOnlyTheRangesOfTheLatestCancel) {
    Fill(2, 0, false);
    ASSERT_EQ(Caret().CancelRange(CEditCaret::kCancelListed, 0), 1);
    ASSERT_EQ(Ranges().GetSavedCount(), 2);
    Fill(1, 0, false);
    ASSERT_EQ(Caret().CancelRange(CEditCaret::kCancelListed, 0), 1);
    // One, not three: the second cancel let the two earlier ranges go.
    EXPECT_EQ(Ranges().GetSavedCount(), 1);
    EXPECT_EQ(Ranges().GetCount(), 0);
    EXPECT_EQ(Ranges().GetItem(0), nullptr);
    // The next range begun releases them.
    ASSERT_EQ(Caret().BeginRange(0), 1);
    EXPECT_EQ(Ranges().GetSavedCount(), 0);
}

TEST_F(RangeListTest, ANewDocumentKeepsOnlyThePendingRanges) {
    Fill(2, 0, false);
    ASSERT_EQ(Caret().CancelRange(CEditCaret::kCancelListed, 0), 1);
    // Two ranges are now saved, one is listed and one pending; the reset empties the first two
    // lists and leaves the last.
    Fill(1, 1, false);
    ASSERT_EQ(EditRoot().ResetEditing(), 1);
    EXPECT_EQ(Ranges().GetCount(), 0);
    EXPECT_EQ(Ranges().GetSavedCount(), 0);
    EXPECT_EQ(Ranges().GetPendingCount(), 1);
}

}  // namespace
}  // namespace vlk::testing
