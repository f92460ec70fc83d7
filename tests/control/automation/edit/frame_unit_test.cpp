// The frame unit: its sub-modes and stages with the status flags they keep, the marked frames,
// the active handle and its rotation.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/range_mode_object.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "tests/control/automation/edit/mode_object_fixture.h"

namespace vlk::testing {
namespace {

using ::testing::ElementsAre;

// These tests look at the unit's own state instead of laid-out frames: EnterMode switches the
// function mode and returns the mode object made for it. Changes to sub-mode, stage and marks are
// then checked where others see them, in the control's status flags, the controller site, the
// caret, the document's frame selection and the log of host calls.
class FrameUnitTest : public ModeObjectFixture {};

// Function mode 3 makes the unit in the creation sub-mode and mode 6 in the selection sub-mode.
// The controller site reports the sub-mode of the current unit, and 0 once the frame modes are
// left.
TEST_F(FrameUnitTest, TheFrameModesMakeTheUnitInItsSubMode) {
    CFrameUnit* creation = EnterMode<CFrameUnit>(3);
    ASSERT_NE(creation, nullptr);
    EXPECT_EQ(creation->GetSubMode(), CFrameUnit::kCreation);
    EXPECT_EQ(EditRoot().ControllerSite().FrameSubMode(), CFrameUnit::kCreation);

    CFrameUnit* selection = EnterMode<CFrameUnit>(6);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetSubMode(), CFrameUnit::kSelection);
    EXPECT_EQ(selection->GetStage(), CFrameUnit::kIdle);

    EXPECT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_EQ(EditRoot().ControllerSite().FrameSubMode(), 0);
}

// Each flag follows its state in both directions, so a setter that sets a flag must also clear it
// when the state is left.
TEST_F(FrameUnitTest, StagesAndSubModesKeepTheirStatusFlags) {
    CFrameUnit* unit = EnterMode<CFrameUnit>(6);
    ASSERT_NE(unit, nullptr);
    IEditControllerSite& site = EditRoot().ControllerSite();
    static_cast<void>(unit->SetStage(CFrameUnit::kMove));
    EXPECT_TRUE(Control().TestStatusFlag(CFrameUnit::kOperationFlag));
    EXPECT_EQ(site.FrameStage(), CFrameUnit::kMove);
    EXPECT_TRUE(EditRoot().GetCaret().IsFrameStage2or5());
    static_cast<void>(unit->SetStage(CFrameUnit::kIdle));
    EXPECT_FALSE(Control().TestStatusFlag(CFrameUnit::kOperationFlag));

    static_cast<void>(unit->SetSubMode(CFrameUnit::kPointSelection));
    EXPECT_TRUE(Control().TestStatusFlag(CFrameUnit::kPointSelectionFlag));
    static_cast<void>(unit->SetSubMode(CFrameUnit::kSelection));
    EXPECT_FALSE(Control().TestStatusFlag(CFrameUnit::kPointSelectionFlag));

    // The operation object locks the host until the operation ends.
    static_cast<void>(unit->Enter(CFrameUnit::kOperation));
    EXPECT_TRUE(EditRoot().GetCaret().IsFrameMode4());
    EXPECT_TRUE(Control().TestStatusFlag(CFrameUnit::kLockFlag));
    static_cast<void>(unit->FinishOperation());
    EXPECT_FALSE(Control().TestStatusFlag(CFrameUnit::kLockFlag));
    // The log was not cleared in this test, so the exact match also shows that the stage and
    // sub-mode changes above sent the host nothing.
    EXPECT_THAT(log_.lines, ElementsAre("xvlLock(1,0)", "xvlLock(0,0)"));
}

// The unit's commands arrive through the controller site. What ends depends on the state: command
// 32905 ends a running stage, and 33127 ends the point selection with a different report.
TEST_F(FrameUnitTest, EscapeEndsTheFrameEditingWithOneReport) {
    CFrameUnit* unit = EnterMode<CFrameUnit>(6);
    ASSERT_NE(unit, nullptr);
    IEditControllerSite& site = EditRoot().ControllerSite();
    EXPECT_FALSE(site.IsFrameBeingEdited()) << "a plain selection";
    static_cast<void>(unit->Enter(CFrameUnit::kOperation));
    static_cast<void>(unit->SetStage(CFrameUnit::kResize));
    EXPECT_TRUE(site.IsFrameBeingEdited());
    // Entering the operation has already logged its lock, so the log is emptied to leave just what
    // the command sends.
    log_.lines.clear();
    EXPECT_EQ(site.RunModeObjectCommand(32905), 1);
    EXPECT_EQ(unit->GetStage(), CFrameUnit::kIdle);
    EXPECT_FALSE(Control().TestStatusFlag(CFrameUnit::kOperationFlag));
    // The order counts: the host is unlocked before it hears of the status change.
    EXPECT_THAT(log_.lines, ElementsAre("xvlLock(0,0)", "xvlFrameRectStatusChanged(0)"));

    static_cast<void>(unit->SetSubMode(CFrameUnit::kPointSelection));
    log_.lines.clear();
    EXPECT_EQ(site.RunModeObjectCommand(33127), 1);
    EXPECT_THAT(log_.lines, ElementsAre("xvlSelectFramePoint(0)"));
}

TEST_F(FrameUnitTest, LeavingTheModeClearsTheOperationFlag) {
    CFrameUnit* unit = EnterMode<CFrameUnit>(6);
    ASSERT_NE(unit, nullptr);
    static_cast<void>(unit->SetStage(CFrameUnit::kResize));
    // The mode is left with the resize stage still set, so leaving has to clear the flag itself.
    // The unit is not touched after this, since the mode it belonged to is over.
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_FALSE(Control().TestStatusFlag(CFrameUnit::kOperationFlag));
}

// The second argument tells whether existing marks are kept. With true, a new frame is added and a
// marked one is taken off; with false, the frame becomes the sole mark. The result is 1 while a
// mark remains and 0 when none is left.
TEST_F(FrameUnitTest, FramesAreMarkedAddedAndToggled) {
    CFrameUnit* unit = EnterMode<CFrameUnit>(6);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->SelectFrame(4, false), 1);
    EXPECT_EQ(unit->SelectFrame(7, true), 1);
    EXPECT_THAT(unit->Marks(), ElementsAre(4, 7));
    EXPECT_EQ(unit->CurrentFrame(), 7);
    EXPECT_EQ(unit->ActiveHandle(), 128);

    EXPECT_EQ(unit->SelectFrame(7, true), 1) << "a marked frame toggles off; 4 stays";
    EXPECT_THAT(unit->Marks(), ElementsAre(4));
    // With 7 gone, the current frame falls back to the remaining mark. With no mark left it
    // becomes -1.
    EXPECT_EQ(unit->CurrentFrame(), 4);
    EXPECT_EQ(unit->SelectFrame(9, false), 1) << "without the flag the others go";
    EXPECT_THAT(unit->Marks(), ElementsAre(9));
    EXPECT_EQ(unit->SelectFrame(9, true), 0) << "the last mark toggled off";
    EXPECT_EQ(unit->CurrentFrame(), -1);
    EXPECT_EQ(unit->DeselectFrame(9), 0);
}

// The unit's marks are copied to the document's frame selection, but frames missing from the table
// are left out: 999 counts as marked and yet does not appear among the selection's ids.
TEST_F(FrameUnitTest, TheMarksAreTheDocumentsFrameSelectionWithItsStatusFlags) {
    CDocumentModel* model = GetDocumentModel(Control());
    ASSERT_NE(model, nullptr);
    CDocFrameTable& frames = *model->GetFrameTable();
    const int32_t box = frames.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>());
    const int32_t merge = frames.RegisterFrame(std::make_unique<CMergeFieldDocFrame>());
    ASSERT_GE(box, 0);
    ASSERT_GE(merge, 0);
    CFrameSelection& selection = model->GetFrameController()->GetFrameSelection();
    CFrameUnit* unit = EnterMode<CFrameUnit>(6);
    ASSERT_NE(unit, nullptr);

    EXPECT_EQ(unit->SelectFrame(box, false), 1);
    EXPECT_EQ(unit->SelectFrame(merge, true), 1);
    EXPECT_EQ(unit->SelectFrame(999, true), 1) << "a mark the frame table does not hold";
    EXPECT_THAT(selection.Ids(), ElementsAre(box, merge));
    for (const int32_t flag : {19, 21, 22}) EXPECT_TRUE(Control().TestStatusFlag(flag)) << flag;
    EXPECT_EQ(unit->DeselectFrame(box), 1);
    EXPECT_THAT(selection.Ids(), ElementsAre(merge));
    // Flag 19 goes out with the layout box although the merge field is still selected, so the
    // flags depend on which frames are selected and not just on whether there are some.
    EXPECT_FALSE(Control().TestStatusFlag(19));
    static_cast<void>(unit->Leave());
    EXPECT_EQ(selection.GetCount(), 0);
    EXPECT_TRUE(Control().TestStatusFlag(41));
    EXPECT_TRUE(Control().TestStatusFlag(25));
}

// These tests cover the active handle's numbering and rotation, and the mode objects that the
// other function modes make.
class FrameUnitHandleTest : public ModeObjectFixture {};

TEST_F(FrameUnitHandleTest, ActiveCornerRotationAndHandlePoints) {
    CFrameUnit* unit = EnterMode<CFrameUnit>(6);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->ActiveCorner(), 3) << "handle 64 after construction";
    EXPECT_TRUE(unit->SetActiveCorner(1));
    EXPECT_EQ(unit->ActiveCorner(), 1);
    // Corner numbers run from 1 to 8. A number outside that range is refused and the active corner
    // stays as it was.
    EXPECT_FALSE(unit->SetActiveCorner(9));
    EXPECT_EQ(unit->ActiveCorner(), 1);

    // Pairs of handle bit and corner number, going clockwise from the bottom right. The two tables
    // below use the same order, so row i of each belongs to the same handle.
    const int32_t corners[][2] = {{128, 1}, {8, 2}, {64, 3}, {1, 4}, {16, 5}, {2, 6}, {32, 7}, {4, 8}};
    struct Rotation {
        int32_t first;
        int32_t second;
    };
    // By corner number 1-8: the handles of 128, 8, 64, 1, 16, 2, 32, 4.
    const Rotation rotations[] = {{4, 8}, {128, 64}, {8, 1}, {64, 16}, {1, 2}, {16, 32}, {2, 4}, {32, 128}};
    struct Expected {
        int32_t x, y;
    };
    const Expected points[] = {{400, 300}, {250, 300}, {100, 300}, {100, 250}, {100, 200}, {250, 200}, {400, 200}, {400, 250}};
    // The two points are opposite corners, and the edge handles lie halfway: (400 + 100) / 2 = 250
    // across and (300 + 200) / 2 = 250 down.
    unit->SetPoints({400, 300}, {100, 200}, 0);
    for (size_t i = 0; i < std::size(corners); ++i) {
        const int32_t handle = corners[i][0];
        ASSERT_TRUE(unit->SetActiveCorner(corners[i][1]));
        EXPECT_EQ(unit->ActiveHandle(), handle);
        EXPECT_EQ(unit->HandlePoint(), (CALayoutPoint{points[i].x, points[i].y})) << handle;
        CALayoutPoint out;
        // Passing true steps to the next lower corner number and false to the next higher one,
        // wrapping at the ends: from 128, corner 1, true gives 4, corner 8, and false gives 8,
        // corner 2. The point returned is the second one given to SetPoints, whichever handle is
        // active.
        ASSERT_EQ(unit->RotateHandle(true, out), 1);
        EXPECT_EQ(unit->ActiveHandle(), rotations[i].first) << handle;
        EXPECT_EQ(out, (CALayoutPoint{100, 200}));
        // The first rotation has moved the active handle, so it is set back before the other
        // direction is tried.
        ASSERT_TRUE(unit->SetActiveCorner(corners[i][1]));
        ASSERT_EQ(unit->RotateHandle(false, out), 1);
        EXPECT_EQ(unit->ActiveHandle(), rotations[i].second) << handle;
    }
    // Only while selecting (stage 1) or in a resize or zoom not yet running.
    static_cast<void>(unit->SetStage(CFrameUnit::kMove));
    CALayoutPoint out;
    EXPECT_EQ(unit->RotateHandle(true, out), 0);
}

TEST_F(FrameUnitHandleTest, TheOtherModesMakeTheirObjects) {
    KeisenEngineScript script;
    // The scripted engines are put in place before the mode is entered, so the calls of the track
    // land in script.calls.
    UseKeisenEngines(script);
    auto* cursor = EnterMode<CKeisenCursor>(2);
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(EditRoot().ControllerSite().IsRuledTrackRunning());
    EXPECT_EQ(EditRoot().ControllerSite().RunModeObjectCommand(32913), 1);
    EXPECT_TRUE(EditRoot().ControllerSite().IsRuledTrackRunning());
    EXPECT_EQ(EditRoot().ControllerSite().RunModeObjectCommand(32811), 1) << "the same keys end the track";
    EXPECT_FALSE(cursor->IsTracking());
    // Starting the track makes the first call, and ending it makes the other three, in this order.
    EXPECT_EQ(script.calls, (std::vector<std::string>{"begin", "end", "apply", "reset"}));

    auto* range = EnterMode<CRangeModeObject>(4);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->State(), 0) << "no range set up yet";
    // Mode 1 has no mode object, which is why the frame tests switch to it to leave the frame
    // modes.
    EXPECT_EQ(EnterMode<CModeObject>(1), nullptr);
}

}  // namespace
}  // namespace vlk::testing
