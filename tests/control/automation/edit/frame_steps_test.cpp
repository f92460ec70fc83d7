// The frame-selection arrows and the selection of a frame as the caret's range.
#include <gtest/gtest.h>

#include <memory>

#include "control/automation/edit/frame_steps.h"
#include "control/automation/edit/frame_unit.h"
#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "tests/control/automation/edit/mode_object_fixture.h"

namespace vlk::testing {
namespace {

// Selects frames in function mode 6 and moves with the arrows there, checking the mode, the frame
// unit and its points after each call. A selection enters the mode and creates the unit; leaving
// the mode removes it, so tests fetch the unit again after a change of mode. Arrow directions are
// 0 up, 1 down, 2 left and 3 right. What an arrow does depends on the unit's state: it leaves a
// marked frame for the text, steps a point in point selection and is refused during an operation.
class FrameStepsTest : public ModeObjectFixture {
protected:
    // A layout box of 3000 by 2000 on page 0 at (4000, 5000) from the page's origin; its index.
    int32_t AddPageFrame() {
        CDocumentModel* model = GetDocumentModel(Control());
        EXPECT_NE(model, nullptr);
        CDocFrameTable* frames = model != nullptr ? model->GetFrameTable() : nullptr;
        // Without a frame table the result is -1, which callers test for before they use the
        // index.
        if (frames == nullptr) return -1;
        const int32_t index = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(-1));
        frames->SetType(index, 2);
        frames->SetSize(index, 3000, 2000);
        frames->SetOffset(index, FramePoint{4000, 5000});
        // The frame is placed directly on page 0 with no anchor in the text, after type, size and
        // offset are set, since the placement works from these.
        EXPECT_EQ(Manager().PlaceTextFrame(index, nullptr, 0, 0, 0, 0, 0), 1);
        return index;
    }
};

TEST_F(FrameStepsTest, AFrameIsSelectedAsTheRangeOnlyWithARectangle) {
    const int32_t frame = AddPageFrame();
    ASSERT_GE(frame, 0);
    CALayoutRect rect;
    ASSERT_EQ(Manager().GetFrameRect(frame, rect), 1);

    ASSERT_EQ(SelectFrameAsRange(EditRoot(), frame), 1);
    EXPECT_EQ(Control().GetFunctionMode(), 6);
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(EditRoot());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->CurrentFrame(), frame);
    // The unit starts from the top left corner of the frame's laid-out rectangle, so the rectangle
    // has to be read before the selection to compare.
    EXPECT_EQ(unit->StartPoint(), (CALayoutPoint{rect.Left, rect.Top}));

    // The table holds one frame, so an index 40 higher names none. This failure also ends the
    // frame mode entered above and leaves error 104 at the caret.
    EXPECT_EQ(SelectFrameAsRange(EditRoot(), frame + 40), 0);
    EXPECT_EQ(Caret().GetError(), 104);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
}

TEST_F(FrameStepsTest, AFrameNotLaidOutIsNotMarkedAndTheModeStays) {
    const int32_t frame = AddPageFrame();
    ASSERT_GE(frame, 0);
    EXPECT_EQ(FrameOpAtPage(EditRoot(), frame + 40, true), 0);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(CurrentModeObject<CFrameUnit>(EditRoot()), nullptr);

    ASSERT_EQ(FrameOpAtPage(EditRoot(), frame, true), 1);
    EXPECT_EQ(Control().GetFunctionMode(), 6);
    // Unlike the selection as a range, a failed marking changes neither the mode nor the marks. It
    // is tried once from mode 1 and once from mode 6 to show both.
    EXPECT_EQ(FrameOpAtPage(EditRoot(), frame + 40, true), 0);
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(EditRoot());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Marks().size(), 1U) << "the marked frame stays marked";
}

TEST_F(FrameStepsTest, AnArrowFromAMarkedFrameLeavesTheFrameModeIntoTheText) {
    const int32_t frame = AddPageFrame();
    ASSERT_GE(frame, 0);
    ASSERT_EQ(SelectFrameAsRange(EditRoot(), frame), 1);
    // In function mode 6 the caret's arrow moves are the frame's arrows.
    EXPECT_EQ(Caret().MoveCommand(1, 0), 1);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(CurrentModeObject<CFrameUnit>(EditRoot()), nullptr);
    EXPECT_EQ(FrameArrow(EditRoot(), 1), 0) << "no frame unit any more";
}

TEST_F(FrameStepsTest, InPointSelectionTheArrowsStepTheFramePointAndStayOnThePaper) {
    CFrameUnit* unit = EnterMode<CFrameUnit>(6);
    ASSERT_NE(unit, nullptr);
    static_cast<void>(unit->SetSubMode(CFrameUnit::kPointSelection));
    // The point starts in the top left corner of page 0, so that left and up have no room and the
    // first two arrows test the edge.
    unit->SetPoints({0, 0}, {0, 0}, 0);
    // An arrow at the edge still answers 1: it is taken, though the point stays where it is. A 0
    // is kept for arrows that are not taken at all.
    EXPECT_EQ(FrameArrow(EditRoot(), 2), 1) << "the left edge of the paper";
    EXPECT_EQ(FrameArrow(EditRoot(), 0), 1) << "the top edge of the paper";
    EXPECT_EQ(unit->CurrentPoint(), (CALayoutPoint{0, 0}));
    ASSERT_EQ(FrameArrow(EditRoot(), 3), 1);
    const int32_t step = unit->CurrentPoint().X;
    EXPECT_GT(step, 0);
    ASSERT_EQ(FrameArrow(EditRoot(), 1), 1);
    EXPECT_GT(unit->CurrentPoint().Y, 0);
    ASSERT_EQ(FrameArrow(EditRoot(), 2), 1);
    // One step left from X = step ends at 0 again. The step's size is left open, and the test asks
    // just that it is above 0.
    EXPECT_EQ(unit->CurrentPoint().X, 0);
    EXPECT_EQ(FrameArrow(EditRoot(), 4), 0) << "no such direction";
    EXPECT_EQ(Control().GetFunctionMode(), 6);
}

TEST_F(FrameStepsTest, WhileAnOperationRunsTheArrowsAreNotTaken) {
    const int32_t frame = AddPageFrame();
    ASSERT_EQ(SelectFrameAsRange(EditRoot(), frame), 1);
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(EditRoot());
    ASSERT_NE(unit, nullptr);
    // The stage is set on the unit directly, without starting a move. The frame is still selected,
    // so the refusal comes from the stage, and the mode must stay 6 instead of falling back to the
    // text.
    static_cast<void>(unit->SetStage(CFrameUnit::kMove));
    EXPECT_EQ(FrameArrow(EditRoot(), 0), 0);
    EXPECT_EQ(Control().GetFunctionMode(), 6);
}

}  // namespace
}  // namespace vlk::testing
