// The wheel on the draft view: Ctrl+wheel steps the zoom by 20 percent within 25..800 and fits
// the sheet to it; the wheel scrolls by the system's lines of line steps, or pages line by line;
// without a host session the wheel does nothing. The fit rectangle of the zoom codes, fitted
// again when the sheet is resized. The middle button pans up and down, a step at a time by the
// pan timer. Scrolling to a place brings a line's band or a page's column width in; the right
// ruler's thumb names the line under it and the page-jump codes page by lines; a band moved by
// changed lines scrolls its picture and queues the redraw of the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/scroll_bar_ruler.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/messages.h"
#include "platform/win/scroll_bar.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// A full notch is 120 units, positive when the wheel turns away from the user; the tests also send
// half of it, 60, to check that parts of a notch are gathered.
constexpr int16_t kNotchAway = 120;
constexpr int16_t kNotchToward = -120;
constexpr uint32_t kCtrl = static_cast<uint32_t>(plat::win::MK_CONTROL);

// The tests call most sheet methods directly and send window messages only where the message path
// itself is tested. Nothing is shared between tests except the system settings, which TearDown
// puts back.
class DraftSheetWheelTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the lines below would run on a tile that may not exist.
        if (HasFatalFailure()) return;
        SetSampleParagraphs(30);
        SetScreenType(Manager(), kScreenDraft);
        // Messages left over from the switch of the screen type are handled before the active
        // sheet is looked up.
        PumpMessages();
        sheet_ = dynamic_cast<CADSheetBase*>(FirstTile().GetActiveSheet());
        ASSERT_NE(sheet_, nullptr);
    }
    void TearDown() override {
        // The wheel lines set by a test are a system setting and not part of the fixture, so they
        // would otherwise carry over into the next test.
        plat::win::ResetSystemSettings();
        PaneFixture::TearDown();
    }
    // This is the sheet's own settings block, not a copy. Writing a zoom here does not rescale the
    // sheet; that takes a wheel step, a resize or Rescale().
    CDraftSettings& Draft() { return sheet_->GetViewSettings()->Draft(); }
    CAAreaLayout& Area() { return *Layout().GetMainArea(); }
    // The device y of a line's top.
    int32_t LineTop(int32_t line) {
        // Converted as a size and not as a point, so the scroll position does not enter: the
        // result is the distance from the text's top and can be compared with GetOrigin().y
        // directly.
        gfx::Size device;
        EXPECT_TRUE(sheet_->LogicalToDeviceSize({0, Area().Lines().GetLineDraftY(line)}, device));
        return device.height;
    }
    // Scrolled so that the line's top is the window's top.
    void ScrollToLine(int32_t line) {
        sheet_->ScrollToSynced(0, LineTop(line), 0, 1);
        // A fatal failure here ends only this helper; the calling test runs on.
        ASSERT_EQ(sheet_->GetOrigin().y, LineTop(line));
    }

    CADSheetBase* sheet_ = nullptr;
};

TEST_F(DraftSheetWheelTest, CtrlWheelStepsTheZoomWithinItsBoundsAndFitsTheSheet) {
    // Starts with a fitted zoom, so that the check for 0 after the loop shows the wheel itself
    // switched to a fixed one.
    Draft().zoomSpecial = 1;
    ASSERT_EQ(Draft().zoom, 100);
    struct Step {
        int32_t from;
        int16_t delta;
        int32_t to;
    };
    // The rows take a plain step each way, then the bounds: 790 + 20 = 810 is cut to 800, 30 - 20
    // = 10 is raised to 25, and a zoom already at a bound stays there.
    for (const Step& step : std::vector<Step>{{100, kNotchAway, 120}, {100, kNotchToward, 80}, {790, kNotchAway, 800},
                                              {800, kNotchAway, 800}, {30, kNotchToward, 25}, {25, kNotchToward, 25}}) {
        Draft().zoom = step.from;
        sheet_->TurnWheel(kCtrl, step.delta);
        EXPECT_EQ(Draft().zoom, step.to) << step.from << " " << step.delta;
        // A whole notch is used up by its step, so nothing is carried into the next row.
        EXPECT_EQ(sheet_->GetWheelAccumulator(), 0);
    }
    EXPECT_EQ(Draft().zoomSpecial, 0) << "a wheel zoom is a fixed zoom";
    Draft().zoom = 100;
    sheet_->TurnWheel(kCtrl, kNotchAway);
    // The scale counts tenths of a percent before ScaleValue: 100 stepped to 120 percent gives
    // 1200.
    EXPECT_EQ(sheet_->GetScale().first, sheet_->ScaleValue(1200)) << "the sheet shows the new zoom";
    const std::pair<int32_t, int32_t> shown = sheet_->GetScale();
    // Only the setting jumps to 800 while the sheet still shows 120 percent. The step is cut back
    // to 800, so the zoom does not change and the sheet must not be fitted; a fit would show as a
    // new scale.
    Draft().zoom = 800;
    sheet_->TurnWheel(kCtrl, kNotchAway);
    EXPECT_EQ(sheet_->GetScale(), shown) << "a step that changes nothing does nothing";
}

TEST_F(DraftSheetWheelTest, TheWheelScrollsByLineStepsAndGathersHalfNotches) {
    ASSERT_EQ(sheet_->GetOrigin().y, 0);
    gfx::Size step;
    // The three line steps are converted as one size, because rounding each step by itself could
    // add up to a different pixel count.
    ASSERT_TRUE(sheet_->LogicalToDeviceSize({0, 3 * sheet_->scrollStep}, step));
    sheet_->TurnWheel(0, kNotchToward);
    EXPECT_EQ(sheet_->GetOrigin().y, step.height) << "three lines down";
    // Half a notch is 60 units and only fills the accumulator; the second half makes 120 and
    // scrolls the three lines back up to 0.
    sheet_->TurnWheel(0, kNotchAway / 2);
    EXPECT_EQ(sheet_->GetOrigin().y, step.height) << "half a notch waits";
    sheet_->TurnWheel(0, kNotchAway / 2);
    EXPECT_EQ(sheet_->GetOrigin().y, 0);
    plat::win::SetWheelScrollLines(0);
    sheet_->TurnWheel(0, kNotchToward);
    EXPECT_EQ(sheet_->GetOrigin().y, 0) << "no lines a notch";
    // One below the value that means paging, so this is still a count of lines, and a huge one.
    // The scroll has to end at the clamp and not overflow.
    plat::win::SetWheelScrollLines(0xFFFFFFFE);
    sheet_->TurnWheel(0, kNotchToward);
    EXPECT_EQ(sheet_->GetOrigin(), sheet_->ClampScroll(0, INT32_MAX)) << "as far as the text goes";
}

TEST_F(DraftSheetWheelTest, APageOfTheWheelIsALineAndStopsAtTheFirst) {
    plat::win::SetWheelScrollLines(plat::win::kWheelPageScroll);
    ScrollToLine(5);
    sheet_->TurnWheel(0, kNotchToward);
    EXPECT_EQ(sheet_->GetOrigin().y, LineTop(6));
    sheet_->TurnWheel(0, kNotchAway);
    sheet_->TurnWheel(0, kNotchAway);
    EXPECT_EQ(sheet_->GetOrigin().y, LineTop(4));
    // A top that cuts a line brings that line's top up first.
    sheet_->ScrollToSynced(0, LineTop(4) + 2, 0, 1);
    sheet_->PageScroll(false);
    EXPECT_EQ(sheet_->GetOrigin().y, LineTop(4));
    ScrollToLine(0);
    sheet_->PageScroll(false);
    EXPECT_EQ(sheet_->GetOrigin().y, 0) << "nothing above the first line";
}

TEST_F(DraftSheetWheelTest, WithoutAHostSessionTheWheelDoesNothing) {
    EXPECT_EQ(Control().GetActiveSheet(), sheet_->GetHandle()) << "the control's wheel goes to the draft sheet";
    ASSERT_FALSE(Control().HasHostSession());
    // The delta travels in the high word. Going through uint16_t turns -120 into 0xFF88 without
    // spreading the sign, so the parameter is 0xFF880000 and the key bits in the low word stay 0.
    const uintptr_t toward = static_cast<uintptr_t>(static_cast<uint16_t>(kNotchToward)) << 16;
    // The message is answered with 1 although nothing moves. The session is asked for on the
    // message path; TurnWheel, called directly by the other tests, scrolls without one.
    EXPECT_EQ(plat::win::SendMessage(sheet_->GetHandle(), plat::win::WM_MOUSEWHEEL, toward, 0), 1);
    EXPECT_EQ(sheet_->GetOrigin().y, 0);
    EXPECT_EQ(sheet_->GetWheelAccumulator(), 0);
}

TEST_F(DraftSheetWheelTest, TheMiddleButtonPansTowardThePointerStepByStep) {
    // The farther the pointer is from the anchor, the shorter the wait between steps: 300 at the
    // anchor, down to 10 at a distance of 60.
    EXPECT_NEAR(PanInterval(0), 300.0, 1e-9);
    EXPECT_NEAR(PanInterval(60), 10.0, 1e-9);
    const uintptr_t held = plat::win::MK_MBUTTON;
    const auto move = [this](uintptr_t keys, gfx::Point point) {
        static_cast<void>(plat::win::SendMessage(sheet_->GetHandle(), plat::win::WM_MOUSEMOVE, keys, plat::win::PackPointParam(point)));
    };
    static_cast<void>(plat::win::SendMessage(sheet_->GetHandle(), plat::win::WM_MBUTTONDOWN, held, plat::win::PackPointParam({100, 100})));
    EXPECT_FALSE(sheet_->IsPanning()) << "no host session";
    // Starting at 40 leaves room to pan up as well as down; at 0 an upward step would have nowhere
    // to go.
    sheet_->ScrollToSynced(0, 40, 0, 1);
    // Called directly because the button message has just been shown to start nothing without a
    // host session.
    sheet_->StartPanning({100, 100});
    ASSERT_TRUE(sheet_->IsPanning());
    move(held, {100, 103});
    EXPECT_EQ(sheet_->GetOrigin().y, 40) << "near the anchor the view stands";
    EXPECT_EQ(plat::win::CursorId(plat::win::GetCursor()), 295u);
    EXPECT_FALSE(sheet_->IsPanTimerRunning());
    // 60 pixels below the anchor the first move makes one step at once, 40 to 41, and starts the
    // timer that makes the later ones.
    move(held, {100, 160});
    EXPECT_EQ(sheet_->GetOrigin().y, 41) << "a pixel toward the pointer";
    EXPECT_EQ(plat::win::CursorId(plat::win::GetCursor()), 294u);
    EXPECT_EQ(plat::win::GetCapture(), sheet_->GetHandle());
    ASSERT_TRUE(sheet_->IsPanTimerRunning());
    move(held, {100, 10});
    EXPECT_EQ(sheet_->GetOrigin().y, 41) << "the timer steps now, not the move";
    // Stands in for a tick of the timer. The pointer is now above the anchor, so the step goes up,
    // 41 to 40, and the cursor changes with the direction.
    sheet_->PanStep({100, 10});
    EXPECT_EQ(sheet_->GetOrigin().y, 40);
    EXPECT_EQ(plat::win::CursorId(plat::win::GetCursor()), 293u);
    static_cast<void>(plat::win::SendMessage(sheet_->GetHandle(), plat::win::WM_LBUTTONDOWN, plat::win::MK_LBUTTON, 0));
    EXPECT_TRUE(sheet_->IsPanning()) << "the left button does not reach the controller while panning";
    static_cast<void>(plat::win::SendMessage(sheet_->GetHandle(), plat::win::WM_MBUTTONUP, 0, plat::win::PackPointParam({100, 10})));
    EXPECT_FALSE(sheet_->IsPanning());
    EXPECT_FALSE(sheet_->IsPanTimerRunning());
    EXPECT_EQ(plat::win::GetCapture(), 0u);
}

TEST_F(DraftSheetWheelTest, TheFitRectangleOfEachZoomCode) {
    gfx::Rect client;
    ASSERT_TRUE(sheet_->ClientAreaLogical(client));
    // The hint and the rectangle start with values no result would have, so the checks can tell
    // which fields a call wrote and which it left alone.
    DrawHint hint{9, 9};
    gfx::Rect rect{7, 7, 7, 7};
    Draft().zoomSpecial = 2;
    EXPECT_EQ(sheet_->ComputeFitRect(hint, rect, 1), 3);
    EXPECT_EQ(sheet_->ComputeFitRect(hint, rect, 0), 0);
    EXPECT_EQ(rect, (gfx::Rect{7, 7, 7, 7})) << "the fit test computes none";
    EXPECT_EQ(hint, (DrawHint{CADSheetBase::kKindMainText, 0}));
    Draft().zoomSpecial = 1;
    // With code 1 the rectangle spans the whole document's width from the left edge, and its top
    // stays at the part shown now.
    EXPECT_EQ(sheet_->ComputeFitRect(hint, rect, 0), 1);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, client.top);
    EXPECT_EQ(rect.Width(), sheet_->GetDocumentExtent().width);
    Draft().zoomSpecial = 0;
    rect = {7, 7, 7, 7};
    // At the zoom already shown the call returns 0 yet still sets the width to the client's; left
    // keeps its 7.
    EXPECT_EQ(sheet_->ComputeFitRect(hint, rect, 0), 0) << "the zoom shown already";
    EXPECT_EQ(rect.left, 7);
    EXPECT_EQ(rect.Width(), client.Width());
    Draft().zoom *= 2;
    EXPECT_EQ(sheet_->ComputeFitRect(hint, rect, 0), 1);
    // Twice the zoom shows half the logical width: at 100 percent doubled to 200 the width is
    // multiplied by about 1000/2000. The product is taken in 64 bits so that it cannot overflow,
    // and the bound of 11/20 below leaves room for rounding.
    const int64_t shown = int64_t{client.Width()} * sheet_->GetScale().first / sheet_->ScaleValue(Draft().zoom * 10);
    EXPECT_EQ(rect.Width(), shown) << "what the client shows at the doubled zoom";
    EXPECT_LT(rect.Width(), client.Width() * 11 / 20);
}

TEST_F(DraftSheetWheelTest, AResizedSheetFitsTheDocumentsWidthAgainAFixedZoomStays) {
    const int32_t fixed = sheet_->GetScale().first;
    Resize(500, 400);
    PumpMessages();
    EXPECT_EQ(sheet_->GetScale().first, fixed) << "a fixed zoom";

    // Written straight into the settings, so it takes effect only with the next resize.
    Draft().zoomSpecial = 1;
    Resize(600, 400);
    PumpMessages();
    const int32_t wide = sheet_->GetScale().first;
    Resize(400, 400);
    PumpMessages();
    const int32_t narrow = sheet_->GetScale().first;
    EXPECT_LT(narrow, wide) << "the document's width fits the narrower window";
    DrawHint hint;
    gfx::Rect rect;
    ASSERT_EQ(sheet_->ComputeFitRect(hint, rect, 0), 1);
    gfx::Size shown;
    // The fitted width, converted at the scale the sheet has now, should fill the client; two
    // pixels are allowed for rounding.
    ASSERT_EQ(sheet_->LogicalToDeviceSize({static_cast<int32_t>(rect.Width()), 0}, shown), 1);
    EXPECT_NEAR(shown.width, plat::win::GetClientRect(sheet_->GetHandle())->right, 2);
}

TEST_F(DraftSheetWheelTest, TheRightRulersThumbNamesTheLineItStandsAtAndThePageCodesPageByLines) {
    auto* ruler = dynamic_cast<CScrollBarRuler*>(FirstTile().GetPane(kPaneRightRuler));
    ASSERT_NE(ruler, nullptr);
    ASSERT_TRUE(plat::win::InvalidateRect(sheet_->GetHandle(), nullptr));
    PumpMessages();
    const plat::win::WindowHandle bar = ruler->GetScrollBar();
    const auto barMouse = [bar](uint32_t message, gfx::Point point) {
        // The real cursor is moved along with the message, in screen coordinates, so that code
        // asking for the cursor's position and code reading the message agree.
        if (const std::optional<gfx::Point> screen = plat::win::ClientToScreen(bar, point)) plat::win::SetCursorPos(*screen);
        static_cast<void>(plat::win::SendMessage(bar, message, 0, plat::win::PackPointParam(point)));
    };
    const gfx::Rect thumb = plat::win::GetScrollThumbRect(bar);
    ASSERT_FALSE(thumb.IsEmpty());
    // Two pixels below the thumb's top edge, so the press lands on the thumb and starts a drag.
    const gfx::Point grab{4, thumb.top + 2};
    barMouse(plat::win::WM_LBUTTONDOWN, grab);
    barMouse(plat::win::WM_MOUSEMOVE, {4, grab.y + 60});
    const int32_t tracked = plat::win::GetScrollInfo(bar)->trackPos;
    ASSERT_GT(tracked, 0);
    gfx::Point at;
    // The track position counts from the text's top, so the origin is taken off to get a point in
    // the window. The line is thus found apart from the ruler, and the tip can be checked against
    // it.
    ASSERT_EQ(sheet_->DeviceToLogicalPoint({0, tracked - sheet_->GetOrigin().y}, at), 1);
    const int32_t line = Area().Lines().FindLineAtDraftY(at.y, 0);
    ASSERT_GT(line, 0);
    const plat::win::TipControl* tip = ruler->GetPageTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetText(), PageTipText(int64_t{line} + 1));
    barMouse(plat::win::WM_LBUTTONUP, {4, grab.y + 60});
    EXPECT_EQ(ruler->GetPageTip(), nullptr) << "the end of the scroll takes the tip away";

    // The page-jump codes go a line at a time.
    ScrollToLine(3);
    plat::win::SendMessage(sheet_->GetHandle(), plat::win::WM_VSCROLL, CTileSheet::kPageJumpOn, 0);
    EXPECT_EQ(sheet_->GetOrigin().y, LineTop(4));
    plat::win::SendMessage(sheet_->GetHandle(), plat::win::WM_VSCROLL, CTileSheet::kPageJumpBack, 0);
    EXPECT_EQ(sheet_->GetOrigin().y, LineTop(3));
}

TEST_F(DraftSheetWheelTest, ABandMovedByChangedLinesScrollsItsPictureAndQueuesTheRedraw) {
    ASSERT_TRUE(plat::win::InvalidateRect(sheet_->GetHandle(), nullptr));
    PumpMessages();
    const auto column = [this](int32_t x, int32_t top, int32_t bottom) {
        auto dc = plat::win::WindowDC::Get(sheet_->GetHandle());
        const gfx::SurfaceView view = dc->GetSurface();
        // Drawing still pending must reach the surface before its pixels are read. The offset
        // added below is the window's place on that surface.
        view.surface->Flush();
        std::vector<gfx::Colour> pixels;
        for (int32_t y = top; y < bottom; ++y) pixels.push_back(view.surface->ColourAt({view.offset.x + x, view.offset.y + y}));
        return pixels;
    };
    const gfx::Rect band{0, Area().Lines().GetLineDraftY(1), 20000, Area().Lines().GetLineDraftY(6)};
    gfx::Rect device;
    ASSERT_EQ(sheet_->LogicalToDeviceRect(band, device), 1);
    const int32_t shift = 30;
    gfx::Size delta;
    // The shift is chosen in device pixels, so that rows can be compared one by one, and converted
    // because ScrollFrameArea takes a logical distance.
    ASSERT_EQ(sheet_->DeviceToLogicalSize({0, shift}, delta), 1);
    struct Case {
        const char* what;
        DrawHint hint;
        int32_t repaint;
        bool pageDivide;
        bool moved;
        bool queued;
    };
    // The column of pixels crosses the text of the band's lines.
    const std::vector<gfx::Colour> shown = column(40, device.top, device.bottom);
    // In a column of a single colour a moved picture would look the same as an unmoved one, and
    // the comparisons below would prove nothing.
    ASSERT_NE(std::count(shown.begin(), shown.end(), shown.front()), static_cast<std::ptrdiff_t>(shown.size()));
    const Case cases[] = {
        {"another pane's band", {1, 0}, 0, false, false, false},
        {"this pane's band", {0, 0}, 0, false, true, true},
        {"with the pending update painted first", {0, 0}, 1, false, true, false},
        {"the same with the page-divide line", {0, 0}, 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(plat::win::InvalidateRect(sheet_->GetHandle(), nullptr));
        PumpMessages();
        CADelayObject& delay = *sheet_->GetDelayObject();
        // Requests left by the round before must not be taken for this round's: the third row
        // expects none right after the second has queued one.
        static_cast<void>(delay.StopTimer(true));
        // The flag is cleared as well as set, since the settings last from one row to the next.
        Draft().draftFlags = c.pageDivide ? (Draft().draftFlags | kDraftPageDivideLine) : (Draft().draftFlags & ~kDraftPageDivideLine);
        const std::vector<gfx::Colour> before = column(40, device.top, device.bottom);
        sheet_->ScrollFrameArea(&c.hint, band, delta, nullptr, c.repaint);
        const std::vector<gfx::Colour> after = column(40, device.top, device.bottom);
        if (c.moved) {
            // The uncovered strip is painted 4 pixels taller, over the moved picture's top rows.
            constexpr int32_t kStripGrowth = 4;
            // Row i of the old picture is expected at row i + 30, from i = 4 on. In a band 200
            // rows high, old rows 4 to 169 are compared with new rows 34 to 199.
            EXPECT_TRUE(std::equal(before.begin() + kStripGrowth, before.end() - shift, after.begin() + shift + kStripGrowth))
                << "moved down";
        } else {
            EXPECT_EQ(after, before);
        }
        // Find gives an index into the requests, or a negative number when there is none, so the
        // index is used only after the check.
        const int32_t moved = delay.Find(5);
        EXPECT_EQ(moved >= 0, c.queued);
        if (moved >= 0) {
            EXPECT_EQ(delay.GetCurrentIndex(), moved);
            EXPECT_NE(delay.Requests()[static_cast<size_t>(moved)].mask & 128u, 0u);
            EXPECT_EQ(delay.Requests()[static_cast<size_t>(moved)].mask & 256u, 0u);
            EXPECT_GE(delay.Find(3), 0) << "the sheet's own redraw queued";
        }
    }
}

TEST_F(DraftSheetWheelTest, ScrollingToAPlaceBringsALinesBandOrThePagesColumnWidthIn) {
    ScrollToLine(2);
    sheet_->ScrollToPaper(7, 0, true);
    EXPECT_EQ(sheet_->GetOrigin().y, LineTop(7));
    EXPECT_EQ(sheet_->GetOrigin().x, 0);
    // The numbers just outside the text at either end; the last real line is EndMarkIndex() - 1.
    // Both leave the sheet where it was.
    for (const int32_t nowhere : {-1, Area().Lines().EndMarkIndex()}) {
        sheet_->ScrollToPaper(nowhere, 0, true);
        EXPECT_EQ(sheet_->GetOrigin().y, LineTop(7)) << nowhere;
    }

    // A zoom that makes the column wider than the window: the percent of the part left out.
    Draft().zoomSpecial = 0;
    Draft().zoom = 400;
    // The zoom was written straight into the settings, so the sheet has to be told to take it up
    // before anything is measured.
    sheet_->Rescale();
    const gfx::Point before = sheet_->GetOrigin();
    gfx::Size column;
    ASSERT_EQ(sheet_->LogicalToDeviceSize({sheet_->GetDraftWidth(0), 0}, column), 1);
    const int32_t client = plat::win::GetClientRect(sheet_->GetHandle())->right;
    // If the column fitted the window, no part would be left out and the percentage would have
    // nothing to act on.
    ASSERT_GT(column.width, client);
    sheet_->ScrollToPaper(0, 50, false);
    EXPECT_EQ(sheet_->GetOrigin().x, (column.width - client) * 50 / 100);
    EXPECT_EQ(sheet_->GetOrigin().y, before.y);
}
}  // namespace
}  // namespace vlk
