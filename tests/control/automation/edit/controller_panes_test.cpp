// The controller's answers about the panes, the frame unit and the mouse states: the pane
// manager's command, the OLE-frame display switch of the active tile, the cancelled drags and
// the frame unit's state.
#include <gtest/gtest.h>

#include <cstdint>

#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/frame_unit.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/para_cursor.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"
#include "tests/control/automation/edit/mode_object_fixture.h"
#include "tests/support/pane_fixture.h"

namespace vlk::testing {
namespace {

namespace win = plat::win;

// Runs the controller against a real window with tiles and reaches it only through its site
// interface. Expected values are read from the active tile or from the mouse, not from the
// controller.
class ControllerPanesTest : public PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        MakeWindow({600, 400});
        ASSERT_TRUE(InstallEditController(EditRoot()));
    }
    IEditControllerSite& Site() { return EditRoot().ControllerSite(); }
    // Goes through the tile's packet on each call, so a test sees the settings as they are after a
    // command and not an earlier state.
    const CViewSettings& TileSettings() { return *FirstTile().GetViewPacket()->GetViewSettings(); }
    uint32_t OleFrameFlags() {
        // The flags are read from a copy, so the reading itself can't alter the tile's settings.
        CViewSettings copy(TileSettings());
        return copy.GetOleFrameFlags(kTargetCurrent)->flags;
    }
};

TEST_F(ControllerPanesTest, OnlyTheImageViewCommandReachesThePaneManager) {
    // Starting from the draft view makes both results visible: 2041 has to leave it as it is, and
    // 2042 has to change it to the image view.
    SetScreenType(Manager(), kScreenDraft);
    ASSERT_EQ(TileSettings().GetScreenType(), kScreenDraft);
    Site().RunPaneManagerCommand(2041);
    EXPECT_EQ(TileSettings().GetScreenType(), kScreenDraft);
    Site().RunPaneManagerCommand(2042);
    EXPECT_EQ(TileSettings().GetScreenType(), kScreenImage);
}

TEST_F(ControllerPanesTest, TheOleFrameSwitchTogglesTheShownBitOfTheActiveTileBackAndForth) {
    const uint32_t before = OleFrameFlags();
    // The starting state isn't assumed. If the bit is set at first, the loop expects 0 and then 1;
    // if it is clear, 1 and then 0. Either way the second call returns to the start.
    const int32_t wasShown = (before & 1u) != 0 ? 1 : 0;
    for (const int32_t expectShown : {1 - wasShown, wasShown}) {
        int32_t value1 = -1;
        int32_t value2 = -1;
        ASSERT_EQ(Site().ToggleOleFrameDisplay(value1, value2), 1);
        EXPECT_EQ(value1, expectShown);
        EXPECT_EQ(value2, kTargetCurrent);
        const uint32_t now = OleFrameFlags();
        EXPECT_EQ((now & 1u) != 0 ? 1 : 0, expectShown);
        // Masking out bit 0 compares the remaining flags with their first values after each
        // switch, so a side effect can't hide behind the second toggle.
        EXPECT_EQ(now & ~1u, before & ~1u);  // only the shown bit moves
    }
}

TEST_F(ControllerPanesTest, WithoutTilesTheOleFrameSwitchAnswersZero) {
    Manager().DestroyAllTiles();
    int32_t value1 = -1;
    int32_t value2 = -1;
    EXPECT_EQ(Site().ToggleOleFrameDisplay(value1, value2), 0);
    // The outputs keep their -1, a value that the switch itself doesn't report, so a caller can't
    // mistake the refusal for a new state.
    EXPECT_EQ(value1, -1);
    EXPECT_EQ(value2, -1);
}

TEST_F(ControllerPanesTest, APressInAnInactivePaneWhileAMacroIsRecordedOnlyTakesTheFocus) {
    CTileChild& first = FirstTile();
    // The first tile shrinks to the top 190 pixels, which leaves room for a second one from 200 to
    // 400.
    ASSERT_TRUE(win::MoveWindow(first.GetHandle(), {0, 0, 600, 190}));
    ASSERT_NE(Manager().CreateTile(&first, {0, 200, 600, 400}), nullptr);
    Manager().RebuildTileList();
    CTileChild* inactive = nullptr;
    // The search makes no assumption about which of the two tiles became active when the second
    // was made.
    for (CTileChild* tile : Manager().GetTiles()) {
        if (tile != Manager().GetActiveTile()) inactive = tile;
    }
    ASSERT_NE(inactive, nullptr);
    const win::WindowHandle sheet = inactive->GetActiveSheet()->GetHandle();
    CEditMouse& mouse = EditRoot().GetMouse();
    // Only the press is sent. Each use needs its own button-up message afterwards, or the next
    // press would find the button still down.
    const auto click = [sheet] {
        static_cast<void>(win::SendMessage(sheet, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PackPointParam({100, 50})));
    };
    // With the focus taken away first, finding it on the window later proves that the press
    // brought it there.
    static_cast<void>(win::SetFocus(0));
    Control().SetMacroRecording(true);
    click();
    EXPECT_EQ(win::GetFocus(), Window());
    EXPECT_EQ(mouse.GetButtonRecord(1).state, button_state::kUp) << "the controller never saw the press";
    // The release ends the first click, so the button is up when the same press is repeated with
    // recording off.
    static_cast<void>(win::SendMessage(sheet, win::WM_LBUTTONUP, 0, win::PackPointParam({100, 50})));
    Control().SetMacroRecording(false);
    click();
    // The same press at the same point now reaches the mouse record, so the recording state alone
    // made the difference.
    EXPECT_NE(mouse.GetButtonRecord(1).state, button_state::kUp);
    static_cast<void>(win::SendMessage(sheet, win::WM_LBUTTONUP, 0, win::PackPointParam({100, 50})));
}

TEST_F(ControllerPanesTest, CancellingTheMouseStatesEndsEveryDragAndReleasesTheCapture) {
    CEditMouse& mouse = EditRoot().GetMouse();
    const win::WindowHandle sheet = FirstTile().GetActiveSheet()->GetHandle();
    for (const int32_t button : {1, 2, 3}) {
        // The drags are set by hand, which puts all three buttons in that state at once without
        // any mouse messages.
        mouse.GetButtonRecord(button).dragging = true;
    }
    mouse.BeginMouseCapture(sheet, 1);
    // Makes sure that the window system really holds the capture; its absence at the end would
    // otherwise prove nothing.
    ASSERT_EQ(win::GetCapture(), sheet);
    Site().CancelSheetMouseStates();
    for (const int32_t button : {1, 2, 3}) {
        EXPECT_FALSE(mouse.IsDragging(button)) << button;
    }
    EXPECT_EQ(mouse.GetCaptureBits(), 0u);
    // Both sides are checked, the controller's own bits and the system's capture, because clearing
    // only one would leave them in disagreement.
    EXPECT_EQ(win::GetCapture(), 0u);
}

using ControllerFrameObjectTest = ModeObjectFixture;

TEST_F(ControllerFrameObjectTest, TheFrameObjectIsActiveAtAnOperationStage) {
    IEditControllerSite& site = EditRoot().ControllerSite();
    EXPECT_FALSE(site.IsFrameObjectActive());  // no frame unit in function mode 1
    EXPECT_EQ(site.FrameObjectState(), 0);
    // The unit exists only once mode 6 is entered, so the answers without one have to be checked
    // before this line.
    CFrameUnit* unit = EnterMode<CFrameUnit>(6);
    ASSERT_NE(unit, nullptr);
    const struct {
        int32_t stage;
        bool active;
    } cases[] = {{CFrameUnit::kIdle, false},   {CFrameUnit::kMove, true},          {CFrameUnit::kResize, true},
                 {CFrameUnit::kZoom, true},    {CFrameUnit::kDuplicateSeveral, true}, {CFrameUnit::kNoStage, false}};
    for (const auto& c : cases) {
        static_cast<void>(unit->SetStage(c.stage));
        // The state is the stage number passed through unchanged. Activity is a narrower question:
        // the idle stage and the "no stage" value both answer false.
        EXPECT_EQ(site.FrameObjectState(), c.stage);
        EXPECT_EQ(site.IsFrameObjectActive(), c.active) << c.stage;
    }
}

// The paragraph-view notice holds the paints of the active sheet until the join's update or the
// cancel ends it; a hold the sheet had of its own is left to its owner.
TEST_F(ControllerPanesTest, TheParagraphViewNoticeHoldsTheActiveSheetsPaintsUntilTheUpdateOrTheCancel) {
    CTileSheet* sheet = FirstTile().GetActiveSheet();
    ASSERT_NE(sheet, nullptr);
    CParaCursor cursor(EditRoot().GetLayoutState());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    // The update reports whether it ended a hold that the notice had set, so without a notice it
    // answers false.
    EXPECT_FALSE(Site().UpdateJoinedParagraphView(cursor, 0)) << "no notice, nothing held";

    Site().BeginParagraphViewUpdate();
    EXPECT_TRUE(sheet->IsDeferredUpdate());
    // Notices don't add up: this second one comes while the first still holds, and a single cancel
    // ends both.
    Site().BeginParagraphViewUpdate();
    Site().CancelParagraphViewUpdate();
    EXPECT_FALSE(sheet->IsDeferredUpdate()) << "one cancel ends the hold";
    // A cancel with nothing held has no effect, so a caller may cancel without knowing whether the
    // update has already run.
    Site().CancelParagraphViewUpdate();
    EXPECT_FALSE(sheet->IsDeferredUpdate());

    Site().BeginParagraphViewUpdate();
    ASSERT_TRUE(sheet->IsDeferredUpdate());
    // The update ends the hold itself and answers true; the cancel after it finds nothing left to
    // end.
    EXPECT_TRUE(Site().UpdateJoinedParagraphView(cursor, 0));
    EXPECT_FALSE(sheet->IsDeferredUpdate());
    Site().CancelParagraphViewUpdate();

    // Now the sheet is held before the notice comes. The notice must not claim that hold, so the
    // update answers false and the cancel leaves the sheet deferred.
    ASSERT_EQ(sheet->BeginDeferredUpdate(), 1);
    Site().BeginParagraphViewUpdate();
    EXPECT_FALSE(Site().UpdateJoinedParagraphView(cursor, 0));
    Site().CancelParagraphViewUpdate();
    EXPECT_TRUE(sheet->IsDeferredUpdate()) << "the sheet's own hold stays";
    // Balances the test's own BeginDeferredUpdate, which nothing above has ended.
    static_cast<void>(sheet->EndDeferredUpdate());
}

}  // namespace
}  // namespace vlk::testing
