// The sheets' button messages through the editing controller: a press in the sheet of another
// tile activates that tile first, except in the rectangle mode, moves while the button is held
// reach the drag selection, and a drag in the frame creation makes a frame over the rectangle.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "common/macro_value.h"
#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/frame_steps.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_view_site.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/editing/range_unit.h"
#include "control/view/grid/grid_painter.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/messages.h"
#include "tests/control/automation/edit/macro_record_log.h"
#include "tests/support/pane_fixture.h"

namespace vlk::testing {
namespace {

namespace win = plat::win;

class EventIds final : public IControlEventSink {
public:
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue>) override { ids.push_back(event.dispid); }
    std::vector<int32_t> ids;
};

class MousePaneTest : public PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        MakeWindow({600, 400});
        ASSERT_TRUE(InstallEditController(EditRoot()));
        ASSERT_TRUE(win::MoveWindow(FirstTile().GetHandle(), {0, 0, 600, 198}));
        second_ = Manager().CreateTile(&FirstTile(), {0, 202, 600, 400});
        ASSERT_NE(second_, nullptr);
        Manager().RebuildTileList();
        PumpMessages();
        ASSERT_EQ(Manager().GetActiveTile(), &FirstTile());
        Control().SetEventSink(&events_);
    }
    void TearDown() override { Control().SetEventSink(nullptr); }
    void Send(win::WindowHandle sheet, uint32_t message, uintptr_t keys, plat::gfx::Point point) {
        static_cast<void>(win::SendMessage(sheet, message, keys, win::PackPointParam(point)));
    }

    // Drags a layout box (or a merge field) into being from one client point of the first tile's
    // sheet to another; the frame made, -1 for none.
    int32_t MakeBoxByDrag(plat::gfx::Point from, plat::gfx::Point to, bool mergeField = false) {
        const win::WindowHandle sheet = FirstTile().GetActiveSheet()->GetHandle();
        CFrameController& controller = *GetDocumentModel(Control())->GetFrameController();
        controller.GetFrameSetup().SetMakeKind(mergeField ? CFrameSetup::kMakeMergeField : CFrameSetup::kMakeLayoutBox);
        controller.BeginOperation(mergeField ? CFrameController::kMakeMergeField : CFrameController::kMakeLayoutBox);
        EXPECT_EQ(Control().GetFunctionMode(), 3);
        Send(sheet, win::WM_LBUTTONDOWN, 1, from);
        Send(sheet, win::WM_MOUSEMOVE, 1, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        Send(sheet, win::WM_MOUSEMOVE, 1, to);
        Send(sheet, win::WM_LBUTTONUP, 0, to);
        return controller.GetLastCreatedFrame();
    }
    CALayoutPoint PagePoint(plat::gfx::Point client) {
        int32_t page = -1;
        CALayoutPoint at;
        EXPECT_TRUE(EditRoot().ViewSite().ClientToPage(client, page, at));
        return at;
    }

    CTileChild* second_ = nullptr;
    EventIds events_;
};

TEST_F(MousePaneTest, APressInAnotherTilesSheetActivatesItUnlessTheRectangleModeHoldsItsPane) {
    const win::WindowHandle sheet = second_->GetActiveSheet()->GetHandle();
    const struct {
        int32_t mode;
        bool activates;
    } cases[] = {{13, false}, {1, true}};
    for (const auto& c : cases) {
        ASSERT_EQ(Control().SetFunctionMode(c.mode), 1) << c.mode;
        events_.ids.clear();
        Send(sheet, win::WM_LBUTTONDOWN, 1, {40, 40});
        EXPECT_EQ(EditRoot().GetMouse().GetButtonRecord(1).state, button_state::kPressed) << c.mode;
        EXPECT_EQ(Manager().GetActiveTile() == second_, c.activates) << c.mode;
        const std::vector<int32_t> expected =
            c.activates ? std::vector<int32_t>{event_id::kBeforeDeactivatePane, event_id::kActivatePane}
                        : std::vector<int32_t>{};
        std::vector<int32_t> paneEvents;
        for (const int32_t id : events_.ids) {
            if (id == event_id::kBeforeDeactivatePane || id == event_id::kActivatePane) paneEvents.push_back(id);
        }
        EXPECT_EQ(paneEvents, expected) << c.mode;
        Send(sheet, win::WM_LBUTTONUP, 0, {40, 40});
        EXPECT_EQ(EditRoot().GetMouse().GetCaptureBits(), 0u) << c.mode;
        EXPECT_EQ(EditRoot().GetMouse().GetButtonRecord(1).state, button_state::kUp) << c.mode;
    }
}

TEST_F(MousePaneTest, MovesWithTheButtonHeldBuildARangeInTheActiveSheet) {
    const win::WindowHandle sheet = FirstTile().GetActiveSheet()->GetHandle();
    CEditCaret& caret = EditRoot().GetCaret();
    Send(sheet, win::WM_LBUTTONDOWN, 1, {60, 60});
    const int32_t pressed = caret.GetCharIndex();
    // Within the click rectangle nothing starts.
    Send(sheet, win::WM_MOUSEMOVE, 1, {61, 60});
    Send(sheet, win::WM_MOUSEMOVE, 1, {61, 61});
    EXPECT_EQ(caret.GetCurrentRange(), nullptr);
    // Past the click rectangle the drag starts; the next step carries the range's end along.
    Send(sheet, win::WM_MOUSEMOVE, 1, {200, 60});
    Send(sheet, win::WM_MOUSEMOVE, 1, {260, 62});
    Send(sheet, win::WM_LBUTTONUP, 0, {260, 62});
    const CRangeUnit* range = caret.GetCurrentRange();
    ASSERT_NE(range, nullptr);
    ASSERT_TRUE(range->IsOpen());
    EXPECT_EQ(range->GetStartPos().CharIndex, pressed);
    EXPECT_EQ(range->GetEndPos().CharIndex, caret.GetCharIndex());
    // A move without the button held selects nothing more.
    Send(sheet, win::WM_MOUSEMOVE, 0, {100, 60});
    EXPECT_EQ(range->GetEndPos().CharIndex, caret.GetCharIndex());
}

TEST_F(MousePaneTest, ADragInTheFrameCreationMakesALayoutBoxOverTheDraggedRectangle) {
    CFrameController& controller = *GetDocumentModel(Control())->GetFrameController();
    const CALayoutPoint from = PagePoint({80, 60});
    const CALayoutPoint to = PagePoint({200, 140});
    const int32_t made = MakeBoxByDrag({80, 60}, {200, 140});
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(controller.GetOperationKind(), CFrameController::kNoOperation);
    ASSERT_GE(made, 0);
    EXPECT_EQ(controller.GetFrameTable().GetFrameKind(made), CDocFrame::kLayoutBox);
    CALayoutRect rect;
    ASSERT_EQ(Layout().GetFrameRect(made, rect), 1);
    EXPECT_EQ(rect, (CALayoutRect{from.X, from.Y, to.X, to.Y}));
}

// A marked frame dragged with the mouse moves with the pointer; while the pane shows its grid
// with snapping on, the pointer's points snap to the grid's minor steps, so the frame moves by
// whole minor steps.
TEST_F(MousePaneTest, AFrameDraggedOverTheShownGridMovesByItsSnapSteps) {
    const win::WindowHandle sheet = FirstTile().GetActiveSheet()->GetHandle();
    CGridSettings& grid = FirstTile().GetViewPacket()->GetViewSettings()->Grid();
    grid.pattern = grid_pattern::kLines;
    grid.hInterval = grid.vInterval = 2000;
    grid.hSnapDivide = grid.vSnapDivide = 4;
    grid.isAdjustMargin = 0;
    constexpr int32_t kMinorStep = 500;
    const plat::gfx::Point press{140, 100};
    const plat::gfx::Point release{181, 127};  // short of the body's right edge, where a move stops
    const CALayoutPoint pointerMove{PagePoint(release).X - PagePoint(press).X, PagePoint(release).Y - PagePoint(press).Y};
    ASSERT_NE(pointerMove.X % kMinorStep, 0);
    ASSERT_NE(pointerMove.Y % kMinorStep, 0);
    for (const int32_t snap : {0, 1}) {
        SCOPED_TRACE(snap);
        grid.display = snap;
        grid.snapMode = snap;
        const int32_t frame = MakeBoxByDrag({80, 60}, {200, 140});
        ASSERT_GE(frame, 0);
        CALayoutRect before;
        ASSERT_EQ(Layout().GetFrameRect(frame, before), 1);
        ASSERT_EQ(FrameOpAtPage(EditRoot(), frame, false), 1);
        Send(sheet, win::WM_LBUTTONDOWN, 1, press);
        Send(sheet, win::WM_MOUSEMOVE, 1, {press.x + 30, press.y + 10});
        Send(sheet, win::WM_MOUSEMOVE, 1, release);
        Send(sheet, win::WM_LBUTTONUP, 0, release);
        CALayoutRect after;
        ASSERT_EQ(Layout().GetFrameRect(frame, after), 1);
        const CALayoutPoint moved{after.Left - before.Left, after.Top - before.Top};
        EXPECT_EQ(after.Width(), before.Width());
        if (snap == 0) {
            EXPECT_EQ(moved, pointerMove);
        } else {
            EXPECT_EQ(moved.X % kMinorStep, 0) << moved.X;
            EXPECT_EQ(moved.Y % kMinorStep, 0) << moved.Y;
            EXPECT_LE(std::abs(moved.X - pointerMove.X), kMinorStep);
            EXPECT_LE(std::abs(moved.Y - pointerMove.Y), kMinorStep);
        }
        static_cast<void>(Control().SetFunctionMode(1));  // back to the text for the next frame
    }
}

// While the host records macros, the frames made and moved with the mouse record where the
// pointer took them: the start of each make with its page and point, a merge field's end with the
// caret's point and its value, and a move's end with the page and the frame's new top left
// corner.
TEST_F(MousePaneTest, FramesMadeAndMovedByThePointerRecordTheirPositions) {
    const auto at = [](int32_t page, const CALayoutPoint& point) {
        return std::to_string(page + 1) + "," + MacroRecordLog::Hundredths(point.X) + "," +
               MacroRecordLog::Hundredths(point.Y);
    };
    MacroRecordLog records;
    Control().SetEventSink(&records);
    Control().SetMacroRecording(true);
    const CALayoutPoint from = PagePoint({80, 60});
    const int32_t box = MakeBoxByDrag({80, 60}, {200, 140});
    ASSERT_GE(box, 0);
    EXPECT_EQ(records.lines, (std::vector<std::string>{"-2147483648[]", "774[" + at(0, from) + "]"}));

    records.lines.clear();
    const int32_t field = MakeBoxByDrag({80, 200}, {200, 260}, true);
    ASSERT_GE(field, 0);
    // The field is anchored where the drag began, and the caret stands there.
    const CALayoutPoint fieldFrom = PagePoint({80, 200});
    const std::string fieldIndex =
        std::to_string(GetDocumentModel(Control())->GetFrameController()->GetFrameSetup().GetMergeFieldIndex());
    EXPECT_EQ(records.lines, (std::vector<std::string>{"-2147483648[]", "585[" + at(0, fieldFrom) + "]", "-2147483646[]",
                                                       "580[" + MacroRecordLog::Hundredths(fieldFrom.X) + "," +
                                                           MacroRecordLog::Hundredths(fieldFrom.Y) + "]",
                                                       "570[" + fieldIndex + ",0]"}));

    static_cast<void>(Control().SetFunctionMode(1));
    ASSERT_EQ(FrameOpAtPage(EditRoot(), box, false), 1);
    records.lines.clear();
    const win::WindowHandle sheet = FirstTile().GetActiveSheet()->GetHandle();
    Send(sheet, win::WM_LBUTTONDOWN, 1, {140, 100});
    Send(sheet, win::WM_MOUSEMOVE, 1, {150, 110});
    Send(sheet, win::WM_LBUTTONUP, 0, {150, 110});
    CALayoutRect moved;
    ASSERT_EQ(Layout().GetFrameRect(box, moved), 1);
    ASSERT_NE(moved.Left, from.X) << "the box moved";
    // The drag records its move's start, then its end.
    EXPECT_EQ(records.lines, (std::vector<std::string>{"703[]", "702[" + at(0, {moved.Left, moved.Top}) + "]"}));
    Control().SetMacroRecording(false);
    Control().SetEventSink(&events_);
}

}  // namespace
}  // namespace vlk::testing
