// The draft view's space window, where the line-attribute column is off: a press selects whole
// lines from the line level with the pointer and a drag takes the selection along; past the
// strip's top or bottom the text sheet scrolls, faster from 8 and from 16 pixels on; the right
// button lets the drag go; the strip is painted in the background colour.
#include <gtest/gtest.h>

#include <optional>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/draft_space_window.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/input_state.h"
#include "platform/win/messages.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;
namespace win = plat::win;

// Each test has twenty sample paragraphs in the draft view with the space window beside the text.
// Mouse messages go to the space window, and their effect is read from the caret, the mouse
// capture and the scroll timers of both windows.
class DraftSpaceWindowTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        if (HasFatalFailure()) return;
        SetSampleParagraphs(20);
        SetScreenType(Manager(), kScreenDraft);
        // The settings are read after the switch to the draft view because the flag is cleared
        // through Current() and not through Draft().
        CViewSettings settings = *FirstTile().GetViewPacket()->GetViewSettings();
        settings.Current().markFlags &= ~kMarkVRuler;
        ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
        PumpMessages();
        space_ = dynamic_cast<CADSpaceWnd*>(FirstTile().GetPane(kPaneSpace));
        main_ = dynamic_cast<CADSheetBase*>(FirstTile().GetPane(kPaneDraftMain));
        ASSERT_NE(space_, nullptr);
        ASSERT_NE(main_, nullptr);
    }
    CEditCaret& Caret() { return EditRoot().GetCaret(); }
    CALineServices& Lines() { return Layout().GetMainArea()->Lines(); }
    // The space window's point level with a body line, a pixel below its top.
    gfx::Point AtLine(int32_t line) {
        // The line's height is known only in the text sheet, so the point goes from logical units
        // to the sheet's pixels, then to the screen and into the space window. A line at pixel 40
        // of the sheet gives 41 before the last two steps. The extra pixel keeps the point inside
        // the line and not on its border.
        gfx::Point device;
        EXPECT_EQ(main_->LogicalToDevicePoint({0, Lines().GetLineDraftY(line)}, device), 1);
        const gfx::Point screen = *win::ClientToScreen(main_->GetHandle(), {0, device.y + 1});
        return {2, win::ScreenToClient(space_->GetHandle(), screen)->y};
    }
    // SendMessage returns after the window has handled the message, so the tests can check the
    // outcome without pumping. The point is in the space window's client coordinates.
    void Send(uint32_t message, uintptr_t keys, gfx::Point at) {
        win::SendMessage(space_->GetHandle(), message, keys, win::PackPointParam(at));
    }

    CADSpaceWnd* space_ = nullptr;
    CADSheetBase* main_ = nullptr;
};

TEST_F(DraftSpaceWindowTest, APressSelectsWholeLinesAndADragTakesThemAlong) {
    ASSERT_GT(Lines().EndMarkIndex(), 6);
    Send(win::WM_LBUTTONDOWN, win::MK_LBUTTON, AtLine(2));
    EXPECT_TRUE(space_->IsCapturing());
    EXPECT_EQ(win::GetCapture(), space_->GetHandle());
    EXPECT_EQ(Caret().GetTextId(), CTextPos::kBodyText);
    // The line number can be compared with the paragraph index because the sample paragraphs used
    // here take one line each.
    EXPECT_EQ(Caret().GetParaIndex(), 2);
    EXPECT_EQ(Caret().GetPosition().CharIndex, Lines().LaidOutLine(2)->StartPos()) << "the line's start";
    ASSERT_TRUE(Caret().HasRange());
    EXPECT_EQ(Caret().GetRangeType(), CRangeUnit::kTypeLines);

    Send(win::WM_MOUSEMOVE, win::MK_LBUTTON, AtLine(5));
    EXPECT_EQ(Caret().GetParaIndex(), 5);
    EXPECT_TRUE(Caret().HasRange());

    Send(win::WM_LBUTTONUP, 0, AtLine(5));
    EXPECT_FALSE(space_->IsCapturing());
    EXPECT_EQ(win::GetCapture(), 0u);
    // The release closes the range that the press opened, so later mouse moves have nothing to
    // extend.
    EXPECT_FALSE(Caret().HasOpenRange());
}

TEST_F(DraftSpaceWindowTest, PastItsTopOrBottomTheTextSheetScrollsFasterFartherOut) {
    Send(win::WM_LBUTTONDOWN, win::MK_LBUTTON, AtLine(1));
    ASSERT_TRUE(space_->IsCapturing());
    const gfx::Rect client = *win::GetClientRect(space_->GetHandle());
    struct Case {
        int32_t y;
        uintptr_t timer;
        uint32_t interval;
    };
    // Scrolling begins five pixels inside the client area, not at its edge. With a client height
    // of 300 the limits are 5 and 295.
    const int32_t top = client.top + 5;
    const int32_t bottom = client.bottom - 5;
    // The distance counts from these limits: 7 pixels above gives 200 ms, 8 and 15 give 100, 16
    // gives 50. Timer 2 scrolls up and 3 down. The last two cases come after a running timer, so
    // they also show that moving back inside stops it.
    const Case cases[] = {
        {top - 7, 2, 200},       {top - 8, 2, 100},     {top - 15, 2, 100},   {top - 16, 2, 50},
        {bottom + 3, 3, 200},    {bottom + 8, 3, 100},  {bottom + 40, 3, 50}, {top, 0, 0},
        {bottom - 1, 0, 0},
    };
    for (const Case& c : cases) {
        // The pointer is left of the strip here, which must make no difference: only the height
        // decides.
        Send(win::WM_MOUSEMOVE, win::MK_LBUTTON, {-30, c.y});
        EXPECT_EQ(space_->GetAutoScrollTimer(), c.timer) << c.y;
        EXPECT_EQ(space_->GetAutoScrollInterval(), c.interval) << c.y;
        EXPECT_EQ(main_->GetAutoScrollTimer(), c.timer) << "the text sheet's timer " << c.y;
    }
    // The last case left no timer running, so scrolling is started again to give the right button
    // something to stop.
    Send(win::WM_MOUSEMOVE, win::MK_LBUTTON, {2, bottom + 20});
    ASSERT_NE(main_->GetAutoScrollTimer(), 0u);
    // The right button lets the drag go; its release and double click do nothing.
    Send(win::WM_RBUTTONDOWN, win::MK_LBUTTON, {2, 10});
    EXPECT_FALSE(space_->IsCapturing());
    EXPECT_EQ(win::GetCapture(), 0u);
    EXPECT_EQ(main_->GetAutoScrollTimer(), 0u);
    EXPECT_EQ(space_->GetAutoScrollTimer(), 0u);
    // Read after the right press, so that the comparison covers the release and the double click
    // alone.
    const int32_t line = Caret().GetParaIndex();
    Send(win::WM_RBUTTONUP, 0, AtLine(6));
    Send(win::WM_RBUTTONDBLCLK, 0, AtLine(6));
    EXPECT_EQ(Caret().GetParaIndex(), line);
}

TEST_F(DraftSpaceWindowTest, TheStripIsPaintedInTheBackgroundColour) {
    CViewSettings settings = *FirstTile().GetViewPacket()->GetViewSettings();
    // The three bytes differ, so red and blue in the wrong order would show up as 0xCC6633.
    settings.Current().backColor = 0x3366CC;
    ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
    // The pane is looked up again because the settings change may have replaced the window that
    // SetUp found.
    space_ = dynamic_cast<CADSpaceWnd*>(FirstTile().GetPane(kPaneSpace));
    ASSERT_NE(space_, nullptr);
    PumpMessages();
    auto dc = win::WindowDC::Get(space_->GetHandle());
    ASSERT_NE(dc, nullptr);
    const gfx::SurfaceView view = dc->GetSurface();
    view.surface->Flush();
    const gfx::Rect client = *win::GetClientRect(space_->GetHandle());
    // The surface can be larger than the window, so the view's offset is added to the client
    // point. The middle of the strip keeps clear of anything drawn along its edges.
    EXPECT_EQ(view.surface->ColourAt({view.offset.x + client.right / 2, view.offset.y + client.bottom / 2}) & 0xFFFFFF,
              0x3366CCu);
}

}  // namespace
}  // namespace vlk
