// The frame unit's operations on laid-out frames: the move and resize by pointer steps, the size
// given outright, the modes that Reflect takes at each stage, the starters that hand out the
// operation sub-mode, a duplicate that cannot copy its frames, and the resize by a handle pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "control/automation/edit/frame_steps.h"
#include "control/automation/edit/frame_unit.h"
#include "control/core/shell/undo_journal.h"
#include "control/automation/edit/edit_controller.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_view_site.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_operation.h"
#include "control/frames/doc_frame_table.h"
#include "control/editing/edit_para_cursor.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/textstore/doc_text_stores.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/feedback/frame_tracker.h"
#include "platform/win/windows.h"
#include "tests/control/automation/edit/frame_operation_fixture.h"

namespace vlk::testing {
namespace {

// Each test builds its frames in a fresh fixture, starts an operation with StartOn or
// StartFrameOperation, and checks the outcome through Geometry, which lists left, top, width and
// height. A gesture runs in a fixed order: BeginAt makes and begins the unit's operation, TrackTo
// feeds it pointer positions, and Commit applies the result and ends it. Resize instead takes a
// size outright and applies it by itself. Returning to function mode 1 drops the operation and the
// selection, so loops over cases do that between rounds.
class FrameUnitOperationTest : public FrameOperationFixture {};

// Whether a mode is accepted depends on both the sub-mode and the stage. A refusal returns false,
// records an error and leaves stage and frame as they were.
TEST_F(FrameUnitOperationTest, ReflectTakesOnlyTheModesThatFitTheStage) {
    const int32_t frame = AddPageFrame();
    CFrameUnit* unit = StartOn(frame, CFrameUnit::kMove);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(Control().GetFunctionMode(), 6);
    EXPECT_EQ(unit->GetSubMode(), CFrameUnit::kOperation);

    EXPECT_FALSE(unit->Reflect(3));
    EXPECT_EQ(Control().GetLastError(), 0x0101140A);
    EXPECT_EQ(unit->GetStage(), CFrameUnit::kMove) << "a refused mode changes nothing";
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{4000, 5000, 3000, 2000}));
    // Clearing the error here keeps the next refusal honest: without it the same code left over
    // from mode 3 would satisfy the check below.
    Control().SetLastError(0);

    // Outside the operation sub-mode no nonzero mode fits.
    static_cast<void>(unit->SetSubMode(CFrameUnit::kSelection));
    // Mode 7 is used on purpose, since it is accepted a few lines later in the operation sub-mode.
    // The sub-mode alone therefore causes this refusal.
    EXPECT_FALSE(unit->Reflect(7));
    EXPECT_EQ(Control().GetLastError(), 0x0101140A);
    static_cast<void>(unit->SetSubMode(CFrameUnit::kOperation));

    // Mode 7 fits every stage; with nothing moved the step ends and the frame stays selected.
    EXPECT_TRUE(unit->Reflect(7));
    // The unit is fetched again so that the checks hold for whichever mode object the editor has
    // after the step, not for a pointer taken before it.
    unit = CurrentModeObject<CFrameUnit>(EditRoot());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetSubMode(), CFrameUnit::kSelection);
    EXPECT_EQ(unit->GetStage(), CFrameUnit::kIdle);
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{4000, 5000, 3000, 2000}));
}

// A handle press starts a resize when three things hold together: the handle value is a single
// bit, the frame is marked, and it is the sole mark. Each refusal breaks one of these, and the
// last call meets them all with the same point.
TEST_F(FrameUnitOperationTest, APressOnAHandleOfTheOneMarkedFrameResizesItByThatHandle) {
    const int32_t frame = AddPageFrame();
    const int32_t other = AddPageFrame();
    // The new frame would stand on top of the first one. Its left edge goes to 12000, well clear
    // of the first frame, which spans 4000 to 7000, and PlaceTextFrame then lays it out at the new
    // offset.
    Frames().SetOffset(other, FramePoint{12000, 5000});
    ASSERT_EQ(Manager().PlaceTextFrame(other, nullptr, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(FrameOpAtPage(EditRoot(), frame, false), 1);
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(EditRoot());
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->GetSubMode(), CFrameUnit::kSelection);
    CALayoutRect rect;
    ASSERT_EQ(Manager().GetFrameRect(frame, rect), 1);
    // (Which handle a point holds is the marks' answer, on the sheets: e2e frame_handle_resize.)
    const CALayoutPoint corner{rect.Right - 10, rect.Bottom - 10};
    // Handles are bit values, and 0x3 has bits 1 and 2 set, so it names two handles at once.
    EXPECT_EQ(unit->BeginHandleDragAt(corner, 0, frame, 0x3, 0), 0) << "not one handle";
    EXPECT_EQ(unit->BeginHandleDragAt(corner, 0, other, kHandleBottomRight, 0), 0) << "a frame not marked";
    // Passing true adds the second frame beside the first. The deselection that follows brings the
    // marks back to one frame, which the accepted press needs.
    ASSERT_EQ(unit->SelectFrame(other, true), 1);
    EXPECT_EQ(unit->BeginHandleDragAt(corner, 0, frame, kHandleBottomRight, 0), 0) << "two frames marked";
    ASSERT_EQ(unit->DeselectFrame(other), 1);
    ASSERT_EQ(unit->BeginHandleDragAt(corner, 0, frame, kHandleBottomRight, 0), 1);
    EXPECT_EQ(unit->ActiveHandle(), kHandleBottomRight);
    EXPECT_EQ(unit->GetStage(), CFrameUnit::kResize);
    EXPECT_TRUE(unit->IsRunning());
}

TEST_F(FrameUnitOperationTest, ResizeTakesHundredthsTruncatedAndIsOneUndoStep) {
    const int32_t frame = AddPageFrame();
    CFrameUnit* unit = StartOn(frame, CFrameUnit::kResize);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->Resize(12.345, 6, false));
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{4000, 5000, 1234, 600}));
    CALayoutRect rect;
    ASSERT_EQ(Manager().GetFrameRect(frame, rect), 1);
    EXPECT_EQ(rect.Width(), 1234) << "laid out again";
    unit = CurrentModeObject<CFrameUnit>(EditRoot());
    ASSERT_NE(unit, nullptr) << "the frame stays selected";
    EXPECT_EQ(unit->GetSubMode(), CFrameUnit::kSelection);
    EXPECT_FALSE(Control().TestStatusFlag(CFrameUnit::kLockFlag));

    // Symmetric: the centre stays.
    unit = StartFrameOperation(EditRoot(), CFrameUnit::kResize);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->Resize(20.34, 10, true));
    // The width grows from 1234 to 2034, by 800, so the left edge goes back by half of that, from
    // 4000 to 3600. The height grows by 400, which takes the top from 5000 to 4800.
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{3600, 4800, 2034, 1000}));

    // One Undo brings back the offset and the size together, and stops at the result of the first
    // resize instead of the 3000 by 2000 the frame began with.
    ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{4000, 5000, 1234, 600}));
}

// Refused sizes leave both the frame and the operation in place, which is why the same unit can be
// tried again after each failure.
TEST_F(FrameUnitOperationTest, BadSizesAndMissingFramesBecomeLastError) {
    const int32_t frame = AddPageFrame();
    CFrameUnit* unit = StartOn(frame, CFrameUnit::kResize);
    ASSERT_NE(unit, nullptr);
    // 0.004 is positive, but it truncates to 0 hundredths, so the check has to look at the
    // converted size and not at the number passed in.
    EXPECT_FALSE(unit->Resize(0.004, 5, false));
    EXPECT_EQ(Control().GetLastError(), CFrameOperation::kBadSizeError);
    EXPECT_FALSE(unit->Resize(-3, 5, false));
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{4000, 5000, 3000, 2000}));
    // A layout box has no zoom ratios.
    EXPECT_FALSE(unit->Zoom(200, 200, false));

    // Nothing selected: the operation has no frame.
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    unit = StartFrameOperation(EditRoot(), CFrameUnit::kResize);
    ASSERT_NE(unit, nullptr);
    // The bad size above left its own error code, so it is cleared before the missing frame has to
    // report a different one.
    Control().SetLastError(0);
    EXPECT_FALSE(unit->Resize(10, 10, false));
    EXPECT_EQ(Control().GetLastError(), CFrameOperation::kNoFrameError);
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{4000, 5000, 3000, 2000}));
}

// Three gestures run on one frame, each starting from the geometry the one before left behind.
// What counts is the distance from the BeginAt point: the move goes from (5000, 6000) to (5500,
// 6300), which shifts the frame by 500 and 300.
TEST_F(FrameUnitOperationTest, PointerStepsMoveAndResizeTheFrame) {
    const int32_t frame = AddPageFrame();
    CFrameUnit* unit = StartOn(frame, CFrameUnit::kMove);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->BeginAt({5000, 6000}, 0, 0), 1);
    EXPECT_TRUE(unit->IsRunning());
    ASSERT_EQ(unit->TrackTo({5500, 6300}, 0), 1);
    ASSERT_EQ(unit->Commit(false, false, false), 1);
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{4500, 5300, 3000, 2000}));
    EXPECT_FALSE(unit->IsRunning());

    // The bottom-right handle (corner 1) widens and lowers the frame; a handle never passes
    // the opposite edge.
    unit = StartFrameOperation(EditRoot(), CFrameUnit::kResize);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->SetActiveCorner(1));
    // The gesture may begin at (0, 0), far from the handle, because the chosen corner says which
    // edges move and the pointer gives just the difference. Here (100, 50) turns 3000 by 2000 into
    // 3100 by 2050.
    ASSERT_EQ(unit->BeginAt({0, 0}, 0, 0), 1);
    ASSERT_EQ(unit->TrackTo({100, 50}, 0), 1);
    ASSERT_EQ(unit->Commit(false, false, false), 1);
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{4500, 5300, 3100, 2050}));

    unit = StartFrameOperation(EditRoot(), CFrameUnit::kResize);
    ASSERT_TRUE(unit->SetActiveCorner(5));  // top left
    ASSERT_EQ(unit->BeginAt({0, 0}, 0, 0), 1);
    // The pointer goes far past the bottom right corner. With no minimum size set on this
    // operation, the extents stop at 1 each instead of reaching zero or turning negative.
    ASSERT_EQ(unit->TrackTo({90000, 90000}, 0), 1);
    ASSERT_EQ(unit->Commit(false, false, false), 1);
    EXPECT_EQ(Frames().GetWidth(frame), 1);
    EXPECT_EQ(Frames().GetHeight(frame), 1);
}

// A sheet whose client point (x, 0) shows the page point (x, 6000) of page 0.
class RowSheetSite final : public IEditViewSite {
public:
    // Points off the row y = 0 are refused, and the page height returned is constant. A drag along
    // this sheet can therefore change the horizontal position alone.
    bool ClientToPage(plat::gfx::Point point, int32_t& page, CALayoutPoint& out) const override {
        if (point.y != 0) return false;
        page = 0;
        out = {point.x, 6000};
        return true;
    }
    int32_t ActiveTileScreenType() const override { return 1; }
};

// The whole path from mouse messages to the frame is used here: the controller turns client points
// into page points through the view site, and press, move and release take the place of BeginAt,
// TrackTo and Commit.
TEST_F(FrameUnitOperationTest, AMouseDragInFrameSelectionRunsTheOperation) {
    const int32_t frame = AddPageFrame();
    ASSERT_NE(StartOn(frame, CFrameUnit::kMove), nullptr);
    RowSheetSite view;
    EditRoot().SetViewSite(&view);
    const plat::win::WindowHandle sheet =
        plat::win::CreateWindow({u"sheet", 0, {0, 0, 400, 300}, true, &plat::win::DefaultWindowProc});
    ASSERT_NE(sheet, 0u);
    IEditControllerSite& controller = EditRoot().ControllerSite();
    // Client point (5000, 0) maps to page point (5000, 6000), which lies inside the frame spanning
    // 4000 to 7000 across and 5000 to 7000 down.
    EXPECT_EQ(controller.LeftButtonDown(sheet, {5000, 0}, mouse_keys::kMessageLeftButton), 1);
    const CFrameUnit* unit = CurrentModeObject<CFrameUnit>(EditRoot());
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->IsRunning());
    static_cast<void>(controller.MoveMouseSelection(sheet, {5600, 0}, mouse_keys::kMessageLeftButton));
    EXPECT_EQ(controller.LeftButtonUp(sheet, {5600, 0}, 0), 1);
    const std::array<int32_t, 4> moved = Geometry(frame);
    EXPECT_NE(moved[0], 4000) << "the frame moved along the row";
    EXPECT_EQ(moved[1], 5000);
    // The site is a local object handed over by address, so it is detached before it goes out of
    // scope. Otherwise the edit root would keep a pointer to a dead object.
    EditRoot().SetViewSite(nullptr);
    static_cast<void>(plat::win::DestroyWindow(sheet));
}

// While a move runs, placing the caret acts as a tracking step, so no TrackTo is called between
// BeginAt and Commit.
TEST_F(FrameUnitOperationTest, ARunningMoveFollowsTheCaretsPlacements) {
    const int32_t frame = AddPageFrame();
    CFrameUnit* unit = StartOn(frame, CFrameUnit::kMove);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->BeginAt(Caret().GetPoint(), Caret().GetPosition().Page, 0), 1);
    const CALayoutPoint from = unit->StartPoint();
    ASSERT_EQ(Caret().PlaceAtPoint(from.X + 600, from.Y + 400, 0, 0), 1);
    // The caret may settle on a different point than the one asked for, so the expected shift is
    // worked out from where it really landed and not from 600 and 400.
    const CALayoutPoint to = Caret().GetPoint();
    // If the caret had not moved, the checks below would hold trivially and prove nothing.
    ASSERT_FALSE(to == from) << "the caret moved";
    EXPECT_EQ(unit->CurrentPoint(), to);
    ASSERT_EQ(unit->Commit(false, false, false), 1);
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{4000 + to.X - from.X, 5000 + to.Y - from.Y, 3000, 2000}));
}

// Commit still reports success without a movement and tidies up fully: the stage is idle and the
// operation object is gone. No undo entry is added, so a plain click leaves nothing for the user
// to undo.
TEST_F(FrameUnitOperationTest, AReleaseWithoutMovementAppliesNothing) {
    const int32_t frame = AddPageFrame();
    CFrameUnit* unit = StartOn(frame, CFrameUnit::kMove);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->BeginAt({5000, 6000}, 0, 0), 1);
    // The count is taken after BeginAt, so the comparison covers what Commit adds and nothing from
    // the setup.
    const int32_t undoCount = Control().GetUndoJournal()->GetUndoCount();
    ASSERT_EQ(unit->Commit(false, false, false), 1);
    EXPECT_EQ(Control().GetUndoJournal()->GetUndoCount(), undoCount);
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{4000, 5000, 3000, 2000}));
    EXPECT_EQ(unit->GetStage(), CFrameUnit::kIdle);
    EXPECT_FALSE(unit->IsRunning());
    EXPECT_EQ(unit->Operation(), nullptr);
}

// Tracking works the same for both duplicate stages: the item's target rectangle shifts by 5500 -
// 5000 = 500 and 5800 - 6000 = -200, while the frame itself is untouched. The failure comes later,
// when the copy is asked for.
TEST_F(FrameUnitOperationTest, ADuplicateFollowsThePointerAndCopiesNothingItCannotCopy) {
    const int32_t frame = AddPageFrame();
    for (const int32_t stage : {CFrameUnit::kDuplicateOne, CFrameUnit::kDuplicateSeveral}) {
        CFrameUnit* unit = StartOn(frame, stage);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->BeginAt({5000, 6000}, 0, 0), 1);
        ASSERT_NE(unit->Operation(), nullptr);
        EXPECT_EQ(unit->TrackTo({5500, 5800}, 0), 1);
        const CFrameOperation::Item& item = unit->Operation()->Items().front();
        EXPECT_EQ(item.To.Left - item.From.Left, 500);
        EXPECT_EQ(item.To.Top - item.From.Top, -200);
        // The frame stands at no anchor in the text: no copy is made and the frame stays.
        EXPECT_FALSE(unit->Duplicate());
        EXPECT_EQ(Frames().GetLiveFrameCount(), 1);
        // The failed copy is abandoned by leaving the frame mode, so the second stage starts from
        // a clean selection.
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
    }
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{4000, 5000, 3000, 2000}));
}

// Beginning an operation sends the host one guidance call chosen by the stage, and ending it sends
// guidance 0. Begin, Track and End also check their order and answer kWrongState when called out
// of turn.
TEST_F(FrameUnitOperationTest, AnOperationGuidesTheHostAndTakesItsStepsInOrder) {
    const int32_t frame = AddPageFrame();
    struct Case {
        int32_t stage;
        const char* start;
    } cases[] = {
        {CFrameUnit::kMove, "xvlOperationGuidance(21)"},  // a move in the operation sub-mode
        {CFrameUnit::kDuplicateSeveral, "xvlOperationGuidance(21)"},
        {CFrameUnit::kResize, "xvlOperationGuidance(2)"},
    };
    for (const Case& c : cases) {
        CFrameUnit* unit = StartOn(frame, c.stage);
        ASSERT_NE(unit, nullptr);
        // Starting the unit may log lines of its own. They are dropped so that the count covers
        // what BeginAt sends.
        log_.lines.clear();
        ASSERT_EQ(unit->BeginAt({5000, 6000}, 0, 0), 1);
        EXPECT_EQ(std::count(log_.lines.begin(), log_.lines.end(), std::string(c.start)), 1) << c.stage;
        CFrameOperation* operation = unit->Operation();
        ASSERT_NE(operation, nullptr);
        // BeginAt has already begun this operation, so a second Begin is out of order.
        EXPECT_EQ(operation->Begin({5000, 6000, 0}, 0), CFrameOperation::kWrongState) << "begun twice";
        log_.lines.clear();
        EXPECT_EQ(operation->End({5000, 6000, 0}, 0), 0);
        // The whole log is compared here, not just a count: ending without a movement sends the
        // closing guidance and nothing else.
        EXPECT_EQ(log_.lines, (std::vector<std::string>{"xvlOperationGuidance(0)"})) << c.stage;
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
    }
    // A fresh operation has no point to follow yet.
    ASSERT_EQ(FrameOpAtPage(EditRoot(), frame, false), 1);
    CFrameController* controller = GetDocumentModel(Control())->GetFrameController();
    ASSERT_NE(controller, nullptr);
    // This operation is built directly on the controller and not through the unit, so no BeginAt
    // has run for it.
    CFrameOperation operation(*controller, CFrameOperation::kMove);
    EXPECT_EQ(operation.Track({1, 1, 0}, 0), CFrameOperation::kWrongState);
    EXPECT_EQ(operation.End({1, 1, 0}, 0), CFrameOperation::kWrongState);
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{4000, 5000, 3000, 2000}));
}

// The minimum holds for dragged edges and for sizes given outright. Dragging the top left handle
// keeps the far edges at 7000, so a minimum of 500 by 400 puts the corner at 7000 - 500 = 6500 and
// 7000 - 400 = 6600. The bottom right handle keeps 4000 and 5000 instead.
TEST_F(FrameUnitOperationTest, AResizeNeverGoesBelowTheMinimumSize) {
    const int32_t frame = AddPageFrame();
    struct Case {
        int32_t corner;          // ActiveCorner: 1 bottom right, 5 top left
        CALayoutPoint to;        // the pointer from (0, 0)
        bool outright;           // a size given outright (to as width, height) instead
        std::array<int32_t, 4> geometry;
    } cases[] = {
        {5, {90000, 90000}, false, {6500, 6600, 500, 400}},  // edges dragged past: the minimum, far edges kept
        {1, {-90000, -90000}, false, {4000, 5000, 500, 400}},
        {5, {100, 100}, true, {4000, 5000, 500, 400}},       // a size below the minimum: the minimum
        {5, {-1000, -1000}, false, {3000, 4000, 4000, 3000}},  // the top left handle moves left and top only
    };
    for (const Case& c : cases) {
        // Earlier cases have changed the frame, so size and offset are put back and laid out
        // again. Otherwise each expected geometry would depend on the order of the cases.
        Frames().SetSize(frame, 3000, 2000);
        Frames().SetOffset(frame, FramePoint{4000, 5000});
        ASSERT_EQ(Manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
        CFrameUnit* unit = StartOn(frame, CFrameUnit::kResize);
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(unit->SetActiveCorner(c.corner));
        ASSERT_EQ(unit->BeginAt({0, 0}, 0, 0), 1);
        ASSERT_NE(unit->Operation(), nullptr);
        // The minimum belongs to the operation object, so it is set after BeginAt has made one,
        // and again for each case.
        unit->Operation()->SetMinimumSize(500, 400);
        if (c.outright) {
            // Dividing by 100 undoes the scaling inside Resize: 100 page units are passed as 1.0.
            // Resize applies the size itself, so this branch has no Commit.
            ASSERT_TRUE(unit->Resize(c.to.X / 100.0, c.to.Y / 100.0, false));
        } else {
            ASSERT_EQ(unit->TrackTo(c.to, 0), 1);
            ASSERT_EQ(unit->Commit(false, false, false), 1);
        }
        EXPECT_EQ(Geometry(frame), c.geometry) << c.corner << " " << c.to.X;
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
    }
}

// The pointer always moves by (500, -200). A horizontal alignment of 1 zeroes the first component
// of the step, and a vertical alignment of 1 zeroes the second.
TEST_F(FrameUnitOperationTest, ACentringAlignmentHoldsItsComponentOfTheCopyStep) {
    const int32_t frame = AddPageFrame();
    struct Case {
        int16_t hAlign, vAlign;
        CALayoutPoint step;
    } cases[] = {
        {0, 0, {500, -200}},
        {1, 0, {0, -200}},  // centred horizontally: copies go straight down the page
        {0, 1, {500, 0}},   // a page-anchored frame centred vertically
        {1, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        Frames().SetHAlign(frame, c.hAlign);
        Frames().SetVAlign(frame, c.vAlign);
        CFrameUnit* unit = StartOn(frame, CFrameUnit::kDuplicateSeveral);
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->BeginAt({5000, 6000}, 0, 0), 1);
        ASSERT_EQ(unit->TrackTo({5500, 5800}, 0), 1);
        EXPECT_EQ(unit->Operation()->CopyStep(), c.step) << c.hAlign << " " << c.vAlign;
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
    }
}

// A step to a place where the frame cannot stand still returns 1, but the target rectangle keeps
// the last accepted place. Later steps are measured from the BeginAt point: (4000, 5000) gives
// -1000 and -1000 whatever was refused in between.
TEST_F(FrameUnitOperationTest, AMoveKeepsTheFramesWhereTheyCanBeAnchored) {
    const int32_t frame = AddPageFrame();
    CFrameUnit* unit = StartOn(frame, CFrameUnit::kMove);
    ASSERT_NE(unit, nullptr);
    const CALayoutRect from = RectOf(frame);
    ASSERT_EQ(unit->BeginAt({5000, 6000}, 0, 0), 1);
    CFrameOperation* operation = unit->Operation();
    ASSERT_NE(operation, nullptr);
    struct Step {
        CALayoutPoint to;
        int32_t dx, dy;  // where the frame stands after the step, from where it began
    } steps[] = {
        {{5500, 6300}, 500, 300},
        {{-90000, 6300}, 500, 300},   // off the page: the last accepted place
        {{5000, 900000}, 500, 300},   // the frame would leave the page
        {{4000, 5000}, -1000, -1000},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(unit->TrackTo(step.to, 0), 1);
        const CALayoutRect& to = operation->Items().front().To;
        EXPECT_EQ(to.Left - from.Left, step.dx) << step.to.X << " " << step.to.Y;
        EXPECT_EQ(to.Top - from.Top, step.dy) << step.to.X << " " << step.to.Y;
    }
    ASSERT_EQ(unit->Commit(false, false, false), 1);
    // Commit applies the last accepted target: 4000 - 1000 = 3000 and 5000 - 1000 = 4000.
    EXPECT_EQ(Geometry(frame), (std::array<int32_t, 4>{3000, 4000, 3000, 2000}));
}

TEST_F(FrameUnitOperationTest, AMoveThatNeverFindsAPlaceEndsRefused) {
    // A page-anchored frame wider than its page has no place to go.
    const int32_t frame = AddPageFrame();
    CALayoutRect page;
    ASSERT_TRUE(Manager().GetPageRect(0, Manager().GetPageStyle(0), page));
    Frames().SetSize(frame, page.Width() + 1000, 2000);
    Frames().SetOffset(frame, FramePoint{0, 5000});
    ASSERT_EQ(Manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
    // This guards the setup: if layout had cut the frame to the page, a valid place would exist
    // and the refusal below would not be tested.
    ASSERT_GT(RectOf(frame).Right, page.Right) << "the frame sticks out";
    CFrameUnit* unit = StartOn(frame, CFrameUnit::kMove);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->BeginAt({5000, 6000}, 0, 0), 1);
    // End is called on the operation itself because its result code tells why the move failed.
    // With no accepted place there is also no change to apply.
    EXPECT_EQ(unit->Operation()->End({5100, 6000, 0}, 0), CFrameOperation::kNoAcceptedPlace);
    EXPECT_FALSE(unit->Operation()->HasChange());
}

// Linking puts both boxes in one chain, and the moved box may not be dropped on the other. The
// operation answers kWrongState, while the unit's TrackTo and Commit still return 1, so their
// results alone do not show that the move was refused.
TEST_F(FrameUnitOperationTest, AMoveOverABoxOfTheMovedFramesChainIsRefused) {
    const int32_t moved = AddParagraphBox({0, 0});
    const int32_t next = AddParagraphBox({8000, 0});
    ASSERT_EQ(Frames().LinkFrames(moved, next), 1);
    const CALayoutRect from = RectOf(moved);
    const CALayoutRect target = RectOf(next);
    CFrameUnit* unit = StartOn(moved, CFrameUnit::kMove);
    ASSERT_NE(unit, nullptr);
    const CALayoutPoint grip{from.Left + 100, from.Top + 100};
    ASSERT_EQ(unit->BeginAt(grip, 0, 0), 1);
    CFrameOperation* operation = unit->Operation();
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(operation->Track({grip.X + 200, grip.Y + 100, 0}, 0), 0) << "within the body";
    EXPECT_EQ(operation->Items().front().To.Left, from.Left + 200);
    EXPECT_EQ(operation->Track({target.Left + 100, target.Top + 100, 0}, 0), CFrameOperation::kWrongState);
    EXPECT_EQ(operation->Items().front().To.Left, from.Left + 200) << "the frames stay where they were";
    ASSERT_EQ(unit->TrackTo({target.Left + 100, target.Top + 100}, 0), 1);
    ASSERT_EQ(unit->Commit(false, false, false), 1);
    // The earlier step to +200 had been accepted, yet it is not applied either, since the last
    // tracked point lay over the linked box.
    EXPECT_EQ(RectOf(moved), from) << "nothing applied";
}

// With proportions kept, the extent that changed more in relation to its size sets the scale for
// both. In the first case 3600 / 3000 = 1.2 beats 2100 / 2000 = 1.05, so the height becomes 2400.
// In the edge case with handle 6 the height grows by 400, shared above and below, so the top goes
// from 5000 to 4800.
TEST_F(FrameUnitOperationTest, AProportionalResizeKeepsTheFramesProportions) {
    const int32_t frame = AddPageFrame();  // 3000 by 2000 at (4000, 5000)
    struct Case {
        int32_t handle;  // the operation's handle number
        int32_t proportional;
        CALayoutPoint to;  // the pointer from (0, 0)
        std::array<int32_t, 4> geometry;
    } cases[] = {
        {11, 1, {600, 100}, {4000, 5000, 3600, 2400}},    // the width grew the more: the height follows
        {11, 1, {100, 1000}, {4000, 5000, 4500, 3000}},   // the height grew the more
        {11, 0, {100, 1000}, {4000, 5000, 3100, 3000}},   // free proportions
        {8, 1, {600, 100}, {4600, 5400, 2400, 1600}},     // from the fixed bottom right corner
        {6, 1, {600, 0}, {4000, 4800, 3600, 2400}},       // an edge: the other extent about the middle
        {7, 1, {0, -1000}, {4750, 5000, 1500, 1000}},
    };
    for (const Case& c : cases) {
        Frames().SetSize(frame, 3000, 2000);
        Frames().SetOffset(frame, FramePoint{4000, 5000});
        ASSERT_EQ(Manager().PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
        CFrameUnit* unit = StartOn(frame, CFrameUnit::kResize);
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->BeginAt({0, 0}, 0, 0), 1);
        ASSERT_NE(unit->Operation(), nullptr);
        // SetHandle takes the operation's own numbering, which differs from the corner numbers of
        // SetActiveCorner: the bottom right is 11 here and 1 there.
        unit->Operation()->SetHandle(c.handle);
        unit->Operation()->SetProportional(c.proportional);
        ASSERT_EQ(unit->TrackTo(c.to, 0), 1);
        ASSERT_EQ(unit->Commit(false, false, false), 1);
        EXPECT_EQ(Geometry(frame), c.geometry) << c.handle << " " << c.to.X << " " << c.to.Y;
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
    }
}

// An embedded object's frame keeps its proportions when a corner resizes it, and when an edge
// does in the operation sub-mode; an edge pressed in the selection frees them, as it does for a
// layout box by any handle.
TEST_F(FrameUnitOperationTest, AnEmbeddedObjectKeepsItsProportionsByItsCorners) {
    const int32_t object = Frames().RegisterFrame(std::make_unique<CEmbedDocFrame>());
    Frames().SetType(object, 2);
    // The object stands to the right of the box added below, at 9000 against 4000 to 7000, so the
    // two do not overlap.
    Frames().SetSize(object, 3000, 2000);
    Frames().SetOffset(object, FramePoint{9000, 5000});
    ASSERT_EQ(Manager().PlaceTextFrame(object, nullptr, 0, 0, 0, 0, 0), 1);
    const int32_t box = AddPageFrame();
    struct Case {
        int32_t frame;
        int32_t handle;  // bit value: 128 the bottom right corner, 4 the right edge
        bool operation;  // the operation sub-mode, else a press on the handle in the selection
        int32_t proportional;
    } cases[] = {
        {object, 128, false, 1}, {object, 4, false, 0}, {object, 4, true, 1},
        {object, 128, true, 1},  {box, 128, false, 0},  {box, 4, true, 0},
    };
    for (const Case& c : cases) {
        // Leaving the frame mode first ends the previous case's operation and drops its marks. A
        // handle press needs its frame to be the sole mark.
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
        CFrameUnit* unit = nullptr;
        if (c.operation) {
            unit = StartOn(c.frame, CFrameUnit::kResize);
            ASSERT_NE(unit, nullptr);
            // The table names handles by bit value, while SetActiveCorner takes a number from 1 to
            // 8, so 128 becomes corner 1 and 4 becomes corner 8.
            ASSERT_TRUE(unit->SetActiveCorner(c.handle == 128 ? 1 : 8));
            ASSERT_EQ(unit->BeginAt({0, 0}, 0, 0), 1);
        } else {
            ASSERT_EQ(FrameOpAtPage(EditRoot(), c.frame, false), 1);
            unit = CurrentModeObject<CFrameUnit>(EditRoot());
            ASSERT_NE(unit, nullptr);
            // The press begins the operation by itself, so this branch has no BeginAt and
            // Operation() is already there for the check.
            ASSERT_EQ(unit->BeginHandleDragAt({0, 0}, 0, c.frame, c.handle, 0), 1);
        }
        ASSERT_NE(unit->Operation(), nullptr);
        EXPECT_EQ(unit->Operation()->GetProportional(), c.proportional) << c.frame << " " << c.handle << " " << c.operation;
    }
}

}  // namespace
}  // namespace vlk::testing
