/*
 * Checks what a change of the control's function mode does to the caret, the key table, the mode
 * object, the status flags and the events sent to the host. The control and the caret number their
 * modes differently, so a test has to keep apart which of the two it passes or reads. A switch can
 * fail at the key table or at the mode object, and what survives depends on which it was. Fakes
 * stand in for the host, the view and the controller and record what reaches them.
 */
#include <gtest/gtest.h>

#include "control/core/shell/control_class_identity.h"
#include "control/core/shell/control_key_tables.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "platform/win/accelerators.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/editing/edit_sites_fake.h"

namespace vlk::testing {
namespace {

class EditModesTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        Control().SetEventSink(&host_);
        EditRoot().SetViewSite(&view_);
    }
    // The engine belongs to the base class and so outlives host_; the sink is taken off here so
    // that the control does not keep a pointer to a destroyed host.
    void TearDown() override {
        Control().SetEventSink(nullptr);
        EditEngineFixture::TearDown();
    }
    CEditCaret& Caret() { return EditRoot().GetCaret(); }

    FunctionModeHost host_;
    FakeViewSite view_;
    FakeControllerSite controller_;
};

// The numbers run apart from 4 on: control mode 4 is caret mode 6, and 6 is 5. Modes 0, 11 and 17
// are accepted by the control but give caret mode 0.
TEST_F(EditModesTest, EachControlModeGivesItsCaretMode) {
    struct Case {
        int32_t controlMode;
        int32_t caretMode;
    };
    const Case cases[] = {{1, 1}, {2, 2},   {3, 3},   {4, 6},   {5, 7},   {6, 5},  {7, 4},  {8, 8}, {9, 10},
                          {10, 14}, {11, 0}, {12, 11}, {13, 12}, {14, 15}, {15, 13}, {0, 0}, {17, 0}};
    EXPECT_EQ(Caret().GetFunctionMode(), 1);  // the caret took the control's first mode
    for (const Case& c : cases) {
        // Each case starts from mode 1, so its result does not depend on the case before.
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
        EXPECT_EQ(Control().SetFunctionMode(c.controlMode), 1) << c.controlMode;
        EXPECT_EQ(Control().GetFunctionMode(), c.controlMode);
        EXPECT_EQ(Caret().GetFunctionMode(), c.caretMode) << c.controlMode;
    }
}

// The path is 1, 10, 11, 0, 4. In the event pairs a first number of 0 marks leaving and 1 marks
// entering. Mode 0 itself is neither entered nor left with an event, so 11 to 0 gives only {0, 11}
// and 0 to 4 only {1, 4}.
TEST_F(EditModesTest, ASwitchFiresItsEventsAndModesTenAndElevenHoldTheirStatusFlags) {
    ASSERT_EQ(Control().SetFunctionMode(10), 1);
    EXPECT_TRUE(Control().TestStatusFlag(24));
    ASSERT_EQ(Control().SetFunctionMode(11), 1);
    EXPECT_FALSE(Control().TestStatusFlag(24));
    EXPECT_TRUE(Control().TestStatusFlag(30));
    ASSERT_EQ(Control().SetFunctionMode(0), 1);
    EXPECT_FALSE(Control().TestStatusFlag(30));
    ASSERT_EQ(Control().SetFunctionMode(4), 1);
    // Leaving a mode for mode 0 is announced too.
    const std::vector<std::pair<int32_t, int32_t>> events = {{0, 1}, {1, 10}, {0, 10}, {1, 11}, {0, 11}, {1, 4}};
    EXPECT_EQ(host_.events, events);
}

TEST_F(EditModesTest, SwitchingToTheCurrentModeReloadsNothingAndKeepsItsObject) {
    EditRoot().SetControllerSite(&controller_);
    ASSERT_EQ(Control().SetFunctionMode(4), 1);
    EXPECT_EQ(Control().GetLoadedKeyTable(), 209);
    ASSERT_NE(Caret().GetModeObject(), nullptr);
    // Kept to compare addresses later: the same pointer shows that the object was not replaced.
    const IEditModeObject* object = Caret().GetModeObject();
    // With its table gone the mode still answers: nothing is loaded again.
    ASSERT_TRUE(plat::win::UnregisterAcceleratorResource(kControlModuleName, 209));
    EXPECT_EQ(Control().SetFunctionMode(4), 1);
    // The tables are registered outside the fixture, so the removed one has to be put back for the
    // tests that follow.
    RegisterControlKeyTables();
    EXPECT_EQ(Control().GetLoadedKeyTable(), 209);
    EXPECT_EQ(Caret().GetModeObject(), object);
    EXPECT_TRUE(Control().TestStatusFlag(1));
    EditRoot().SetControllerSite(nullptr);
}

// The old object is already finished when the new one refuses, so going back is only partial:
// control mode 4, caret mode 6 and table 209 are in force again, but the caret has no mode object
// and its kind is text.
TEST_F(EditModesTest, AModeWhoseObjectCannotStartLeavesTheOldModeWithError103) {
    EditRoot().SetControllerSite(&controller_);
    controller_.refusingModes = {2};
    ASSERT_EQ(Control().SetFunctionMode(4), 1);
    // Only the events are cleared. The object log keeps its entry from the switch to mode 4, which
    // is the first of the three expected below.
    host_.events.clear();
    EXPECT_EQ(Control().SetFunctionMode(2), 0);
    EXPECT_EQ(Caret().GetError(), caret_error::kModeObjectFailed);
    EXPECT_EQ(Control().GetFunctionMode(), 4);
    EXPECT_EQ(Caret().GetFunctionMode(), 6);
    EXPECT_EQ(Caret().GetModeObject(), nullptr);
    EXPECT_EQ(Caret().GetCaretKind(), caret_kind::kText);
    EXPECT_TRUE(host_.events.empty());
    // The old mode's object finished; the new one started and was refused; the old key table is back.
    const std::vector<std::pair<int32_t, int32_t>> objectLog = {{1, 0}, {2, 0}, {1, 0}};
    EXPECT_EQ(controller_.objectLog, objectLog);
    EXPECT_EQ(Control().GetLoadedKeyTable(), 209);
    EditRoot().SetControllerSite(nullptr);
}

// The table is needed before the old object is given up. A failure here therefore leaves that
// object in place, unlike a refusal by the new object, which leaves none.
TEST_F(EditModesTest, AKeyTableThatCannotLoadGivesError104AndChangesNothing) {
    EditRoot().SetControllerSite(&controller_);
    ASSERT_EQ(Control().SetFunctionMode(4), 1);
    ASSERT_TRUE(plat::win::UnregisterAcceleratorResource(kControlModuleName, 206));
    EXPECT_EQ(Control().SetFunctionMode(2), 0);
    RegisterControlKeyTables();
    EXPECT_EQ(Caret().GetError(), caret_error::kKeyTableFailed);
    EXPECT_EQ(Control().GetFunctionMode(), 4);
    EXPECT_EQ(Caret().GetFunctionMode(), 6);
    EXPECT_NE(Caret().GetModeObject(), nullptr);
    EXPECT_EQ(Control().GetLoadedKeyTable(), 209);
    EditRoot().SetControllerSite(nullptr);
}

TEST_F(EditModesTest, AModeWithoutAKeyTableLoadsNone) {
    ASSERT_EQ(Control().SetFunctionMode(4), 1);
    ASSERT_EQ(Control().GetLoadedKeyTable(), 209);
    ASSERT_EQ(Control().SetFunctionMode(8), 1);
    EXPECT_EQ(Caret().GetFunctionMode(), 8);
    // The table of the mode before, 209, must not stay active, so both the number and the handle
    // go to 0.
    EXPECT_EQ(Control().GetLoadedKeyTable(), 0);
    EXPECT_EQ(Control().GetKeyTable(), 0u);
}

// Mode 16 shares caret mode 1 with control mode 1; the difference is the kVisibleOff state, which
// makes ShowCaret without effect. Leaving the mode clears it and brings the caret back with no
// further call.
TEST_F(EditModesTest, ModeSixteenHidesTheCaretUntilItIsLeft) {
    Caret().ShowCaret();
    ASSERT_TRUE(view_.paneCaretShown);
    ASSERT_EQ(Control().SetFunctionMode(16), 1);
    EXPECT_FALSE(view_.paneCaretShown);
    EXPECT_NE(Caret().GetState() & caret_state::kVisibleOff, 0u);
    EXPECT_EQ(Caret().GetFunctionMode(), 1);
    Caret().ShowCaret();
    EXPECT_FALSE(view_.paneCaretShown);
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_EQ(Caret().GetState() & caret_state::kVisibleOff, 0u);
    EXPECT_TRUE(view_.paneCaretShown);
}

// The mode passed is the caret's, and no switch is made. Key assign picks among the tables of a
// mode: caret mode 15 has 212 for 1 and 237 for 0. The override goes before the mode, so mode 8,
// which has no table, gets 283.
TEST_F(EditModesTest, TheKeyTableFollowsKeyAssignAndTheOverride) {
    struct Case {
        int32_t keyAssign;
        int32_t override;
        int32_t caretMode;
        int32_t table;
    };
    const Case cases[] = {{1, 0, 1, 205}, {2, 0, 1, 228},  {1, 0, 15, 212}, {0, 0, 15, 237},
                          {1, 0, 8, 0},   {1, 1, 8, 283}, {0, 1, 1, 284}};
    EditRoot().SetControllerSite(&controller_);
    for (const Case& c : cases) {
        Control().SetKeyAssign(c.keyAssign);
        controller_.keyTableOverride = c.override;
        EXPECT_EQ(Caret().KeyTableOfMode(c.caretMode), c.table) << c.keyAssign << " " << c.override << " " << c.caretMode;
    }
    EditRoot().SetControllerSite(nullptr);
}

TEST_F(EditModesTest, TheCaretIsShownByModeAndBoxClass) {
    struct Case {
        int32_t controlMode;
        int32_t keyKind;  // 0: no key
        bool shown;
    };
    const Case cases[] = {{3, 2, true},   {3, 4, false},  {3, 0, true},   {14, 10, true}, {14, 12, false},
                          {1, 12, true},  {1, 13, false}, {11, 2, false}, {2, 4, true},   {2, 9, false}};
    for (const Case& c : cases) {
        ASSERT_EQ(Control().SetFunctionMode(c.controlMode), 1);
        const CALayoutKey key{c.keyKind, 0, 0, 0, 0};
        // Kind 0 stands for a null key, which is a valid question: control mode 3 shows the caret
        // without a key, yet hides it for kind 4.
        EXPECT_EQ(EditRoot().IsCaretShown(c.keyKind != 0 ? &key : nullptr), c.shown) << c.controlMode << " " << c.keyKind;
    }
    EditRoot().SetCaretShownOverride(1);
    const CALayoutKey frame{4, 0, 0, 0, 0};
    EXPECT_TRUE(EditRoot().IsCaretShown(&frame));
}

// The range type is set before the switch, since entering mode 4 is what applies it. Leaving must
// undo all of it: the caret kind, the half-cell line query, flag 35, and flag 1, which mode 4
// holds as well.
TEST_F(EditModesTest, ARangeModeOfBoxRangesTakesTheRuledLineKindAndLeavesNoFlagBehind) {
    Caret().SetDefaultRangeType(5);
    ASSERT_EQ(Control().SetFunctionMode(4), 1);
    EXPECT_EQ(Caret().GetCaretKind(), caret_kind::kRuledLine);
    EXPECT_EQ(EditRoot().GetLayoutState().GetLineQuery().GetMode(), CLineQueryState::kHalfCellMode);
    EXPECT_TRUE(Control().TestStatusFlag(35));
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_EQ(Caret().GetCaretKind(), caret_kind::kText);
    EXPECT_EQ(EditRoot().GetLayoutState().GetLineQuery().GetMode(), CLineQueryState::kItemMode);
    EXPECT_FALSE(Control().TestStatusFlag(35));
    EXPECT_FALSE(Control().TestStatusFlag(1));
}

}  // namespace
}  // namespace vlk::testing
