// The rulers' scroll bars drive the print-image sheet: the thumb's track only names the page
// under it in the ruler's tip, its release scrolls there, and the bar follows every scroll.
// Drag auto-scroll runs on the sheet's direction timers.

#include <gtest/gtest.h>

#include <optional>

#include "control/editing/caret_placement_state.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/sheets/scroll_bar_ruler.h"
#include "control/window/sheets/vire_sheet.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/scroll_bar.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace win = plat::win;
using plat::gfx::Point;
using plat::gfx::Rect;

// Positions in these tests are compared in origin space, that is, device pixels from the start of
// the scroll range, so they stay comparable with the sheet's origin and the bar's position however
// far the view is scrolled.
class SheetScrollBarTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        SetSampleParagraphs(120);
        // The sheet shows the longer text: its paint brings the bars up to it.
        ASSERT_TRUE(win::InvalidateRect(Sheet().GetHandle(), nullptr));
        // The paint asked for above is only carried out when messages are pumped. Without it the
        // bars would still show the range of the shorter text when the test body starts.
        PumpMessages();
    }

    CVireSheet& Sheet() { return *dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet()); }
    CScrollBarRuler& Ruler(int32_t id) { return *dynamic_cast<CScrollBarRuler*>(FirstTile().GetPane(id)); }
    win::WindowHandle Bar() { return Ruler(kPaneRightRuler).GetScrollBar(); }

    // The absolute device position (origin space) of a paper's top.
    int32_t PaperTop(int32_t paper) {
        CALayoutRect rect;
        CALayoutPoint offset;
        EXPECT_TRUE(Sheet().GetPageArrangement()->GetPaperRect(paper, rect, offset));
        Point device;
        EXPECT_NE(Sheet().LogicalToDevicePoint({rect.Left, rect.Top}, device), 0);
        // The device point is relative to the scrolled view, so the origin is added back. With the
        // origin at 700, a paper whose top appears at 800 has its top at 1500, and the result is
        // the same at any scroll position.
        return device.y + Sheet().GetOrigin().y;
    }

    // A mouse message at a client point of the bar, the pointer standing there.
    void BarMouse(uint32_t message, Point point) {
        // Setting the pointer as well as sending the message keeps the two in agreement, for code
        // that asks for the pointer's position instead of reading the message.
        if (const std::optional<Point> screen = win::ClientToScreen(Bar(), point)) win::SetCursorPos(*screen);
        static_cast<void>(win::SendMessage(Bar(), message, 0, win::PackPointParam(point)));
    }
};

TEST_F(SheetScrollBarTest, TheBarShowsTheSheetsRangeAndFollowsItsScrolls) {
    ASSERT_NE(Bar(), 0U);
    ASSERT_NE(Ruler(kPaneBottomRuler).GetScrollBar(), 0U);
    const auto client = win::GetClientRect(Sheet().GetHandle());
    std::optional<win::ScrollInfo> info = win::GetScrollInfo(Bar());
    ASSERT_TRUE(info && client);
    EXPECT_EQ(info->min, 0);
    // The bar's page is the height of the sheet's client area in pixels, so one unit of the bar is
    // one device pixel of scrolling.
    EXPECT_EQ(info->page, client->Height());
    EXPECT_GE(info->max, PaperTop(2)) << "down to the last paper, built or not";
    Sheet().ScrollToSynced(0, 700, 0, 1);
    EXPECT_EQ(win::GetScrollInfo(Bar())->pos, Sheet().GetOrigin().y);
    EXPECT_EQ(Sheet().GetOrigin().y, 700);
}

TEST_F(SheetScrollBarTest, ScrollCodesMoveTheViewButAThumbTrackNever) {
    const auto client = win::GetClientRect(Sheet().GetHandle());
    ASSERT_TRUE(client);
    const int32_t page = static_cast<int32_t>(client->Height());
    struct Case {
        uint32_t code;
        int32_t from;
        int32_t to;
    };
    // With a client height of 400, page down goes from 100 to 500 and page up from 500 back to
    // 100; codes 256 and 257 move by the same amount, from 500 to 100 and to 900. The last three
    // rows have to leave the origin where it was.
    const Case cases[] = {
        {win::SB_PAGEDOWN, 100, 100 + page}, {win::SB_PAGEUP, 100 + page, 100}, {256, 500, 500 - page},
        {257, 500, 500 + page},              {win::SB_TOP, 500, 0},             {win::SB_THUMBTRACK, 500, 500},
        {win::SB_ENDSCROLL, 500, 500},       {99, 500, 500},
    };
    for (const Case& c : cases) {
        Sheet().ScrollToSynced(0, c.from, 0, 1);
        ASSERT_EQ(Sheet().GetOrigin().y, c.from);
        // The qualified name calls the base class's handler without virtual dispatch, while the
        // calls after the loop go through the sheet's own. The position 1234 would show in the
        // origin if a code that must not move the view used it.
        Sheet().CTileSheet::OnVScroll(c.code, 1234, 0);
        EXPECT_EQ(Sheet().GetOrigin().y, c.to) << c.code;
    }
    // A line goes by the sheet's line amount; the bottom is the last origin.
    Sheet().ScrollToSynced(0, 500, 0, 1);
    Sheet().OnVScroll(win::SB_LINEDOWN, 0, 0);
    // The line amount is measured, not fixed, and the line up that follows has to undo exactly
    // this step.
    const int32_t line = Sheet().GetOrigin().y - 500;
    EXPECT_GT(line, 0);
    Sheet().OnVScroll(win::SB_LINEUP, 0, 0);
    EXPECT_EQ(Sheet().GetOrigin().y, 500);
    Sheet().OnVScroll(win::SB_BOTTOM, 0, 0);
    const win::ScrollInfo info = *win::GetScrollInfo(Bar());
    // The range includes its maximum, so the last origin is max - page + 1: with a maximum of 2999
    // and a page of 400 it is 2600, and the view then shows 2600 to 2999.
    EXPECT_EQ(Sheet().GetOrigin().y, info.max - info.page + 1);
    // A position without a bar of ours is the message's own.
    Sheet().OnVScroll(win::SB_THUMBPOSITION, 321, 0);
    EXPECT_EQ(Sheet().GetOrigin().y, 321);
}

TEST_F(SheetScrollBarTest, PageJumpsOfThePrintImageStepAPaperAndItsGap) {
    // The distance from one paper's top to the next is the paper's height plus the gap, so a jump
    // keeps the place within the paper: 100 below one top becomes 100 below the next.
    const int32_t pitch = PaperTop(1) - PaperTop(0);
    Sheet().ScrollToSynced(0, 100, 0, 1);
    Sheet().OnVScroll(CTileSheet::kPageJumpOn, 0, 0);
    EXPECT_EQ(Sheet().GetOrigin().y, 100 + pitch);
    Sheet().OnVScroll(CTileSheet::kPageJumpBack, 0, 0);
    EXPECT_EQ(Sheet().GetOrigin().y, 100);
    // Across the flow of the papers the codes move nothing.
    Sheet().OnHScroll(CTileSheet::kPageJumpOn, 0, 0);
    // The whole point is compared, so neither a sideways move nor a jump along the papers would
    // pass.
    EXPECT_EQ(Sheet().GetOrigin(), (Point{0, 100}));
}

TEST_F(SheetScrollBarTest, DraggingTheThumbOverTheThirdPaperNamesItsPageAndTheReleaseScrollsThere) {
    const Rect thumb = win::GetScrollThumbRect(Bar());
    ASSERT_FALSE(thumb.IsEmpty());
    const win::ScrollInfo info = *win::GetScrollInfo(Bar());
    const auto bar = win::GetClientRect(Bar());
    ASSERT_TRUE(bar);
    // The thumb's place for a position in the middle of the third paper's top part.
    const int32_t target = PaperTop(2) + 100;
    // The thumb can travel the bar's height less the two arrow buttons, each as long as the bar is
    // wide, and less its own length. A bar of 400 by 16 with a thumb of 40 leaves 328 pixels.
    const int64_t room = bar->Height() - 2 * bar->Width() - thumb.Height();
    const int64_t steps = int64_t{info.max} - info.page + 1 - info.min;
    // This turns a position into thumb travel: 328 pixels for 3280 positions put position 1640 at
    // pixel 164. The product is formed in 64 bits, and the division drops the fraction, so the
    // tracked position can differ a little from the target. Hence the target lies 100 below the
    // paper's top and the checks accept a range.
    const auto offset = static_cast<int32_t>((target - info.min) * room / steps);
    const Point grab{4, thumb.top + 2};
    BarMouse(win::WM_LBUTTONDOWN, grab);
    BarMouse(win::WM_MOUSEMOVE, {4, grab.y + offset});
    // During the drag the position under the thumb is in trackPos. The exact value is kept here
    // because the release has to scroll to it and not to the computed target.
    const int32_t tracked = win::GetScrollInfo(Bar())->trackPos;
    ASSERT_GE(tracked, PaperTop(2));
    ASSERT_LT(tracked, PaperTop(3) - 1);
    EXPECT_EQ(Sheet().GetOrigin().y, 0) << "a thumb track leaves the view where it is";
    const plat::win::TipControl* tip = Ruler(kPaneRightRuler).GetPageTip();
    ASSERT_NE(tip, nullptr);
    // The tip counts pages from 1, so the paper with index 2 is named as page 3.
    EXPECT_EQ(tip->GetText(), u"3ページ");
    EXPECT_TRUE(tip->IsShown());
    EXPECT_EQ(win::GetWindowText(tip->GetWindow()), u"3ページ");
    BarMouse(win::WM_LBUTTONUP, {4, grab.y + offset});
    EXPECT_EQ(Sheet().GetOrigin().y, tracked);
    EXPECT_EQ(win::GetScrollInfo(Bar())->pos, tracked);
    EXPECT_EQ(Ruler(kPaneRightRuler).GetPageTip(), nullptr) << "the end of the scroll takes the tip away";
    EXPECT_EQ(win::GetCapture(), 0U);
}

TEST_F(SheetScrollBarTest, ScrollingToAPaperPutsItsEdgeOrAShareOfItsOverhangAtTheTop) {
    const auto client = win::GetClientRect(Sheet().GetHandle());
    ASSERT_TRUE(client);
    CALayoutRect rect;
    CALayoutPoint offset;
    ASSERT_TRUE(Sheet().GetPageArrangement()->GetPaperRect(2, rect, offset));
    Rect device;
    ASSERT_NE(Sheet().LogicalToDeviceRect({rect.Left, rect.Top, rect.Right, rect.Bottom}, device), 0);
    // The overhang is the part of the paper that does not fit the view. With a paper of 1100 and a
    // client height of 400 it is 700, so 50 percent scrolls 350 past the top and 100 percent
    // brings the paper's bottom to the bottom of the view.
    const int64_t overhang = device.Height() - client->Height();
    ASSERT_GT(overhang, 0);
    struct Case {
        int32_t page;
        int32_t percent;
        int64_t y;
    };
    // The page that does not exist has to leave the view at 0, where each case starts. The
    // expected values can be computed once before the loop, as PaperTop does not depend on the
    // scroll position.
    const Case cases[] = {{2, 0, PaperTop(2)}, {2, 50, PaperTop(2) + overhang / 2}, {2, 100, PaperTop(2) + overhang},
                          {0, 0, PaperTop(0)}, {9999, 0, 0}};
    for (const Case& c : cases) {
        Sheet().ScrollToSynced(0, 0, 0, 1);
        Sheet().ScrollToPaper(c.page, c.percent, true);
        EXPECT_EQ(Sheet().GetOrigin().y, c.y) << c.page << " " << c.percent;
    }
}

TEST_F(SheetScrollBarTest, AutoScrollTimersFollowTheDistancePastTheEdge) {
    CTileSheet& sheet = Sheet();
    const auto client = win::GetClientRect(sheet.GetHandle());
    ASSERT_TRUE(client);
    const int32_t w = client->right;
    const int32_t h = client->bottom;
    struct Case {
        Point point;
        uint32_t flags;
        uintptr_t timer;
        uint32_t interval;
    };
    // The interval gets shorter with the distance, and the scroll zone begins 8 pixels inside the
    // edge. The sides are not mirror images: 3 pixels past the right edge give 100, while 3 past
    // the left give 200.
    const Case cases[] = {
        {{w + 3, h / 2}, 0, CTileSheet::kAutoScrollRight, 100},
        {{-3, h / 2}, 0, CTileSheet::kAutoScrollLeft, 200},
        {{w + 20, h / 2}, 0, CTileSheet::kAutoScrollRight, 50},
        {{-20, h / 2}, 0, CTileSheet::kAutoScrollLeft, 50},
        {{w - 8, h / 2}, 0, CTileSheet::kAutoScrollRight, 200},
        {{w / 2, 7}, 0, CTileSheet::kAutoScrollUp, 200},
        {{w / 2, h + 8}, 0, CTileSheet::kAutoScrollDown, 50},
        // Only across horizontal text: up and down; only along it: left and right.
        {{w + 3, h / 2}, CTileSheet::kAutoScrollAcross, 0, 0},
        {{w / 2, h + 3}, CTileSheet::kAutoScrollAcross, CTileSheet::kAutoScrollDown, 100},
        {{w / 2, -3}, CTileSheet::kAutoScrollAlong, 0, 0},
        {{-30, h / 2}, CTileSheet::kAutoScrollAlong, CTileSheet::kAutoScrollLeft, 50},
    };
    for (const Case& c : cases) {
        // A running timer survives a probe that starts none, so it is stopped before each case;
        // otherwise the rows that expect 0 would read the timer of the row before.
        sheet.StopAutoScroll();
        sheet.AutoScrollTrack(c.point.x, c.point.y, c.flags);
        EXPECT_EQ(sheet.GetAutoScrollTimer(), c.timer) << c.point.x << "," << c.point.y;
        EXPECT_EQ(sheet.GetAutoScrollInterval(), c.interval) << c.point.x << "," << c.point.y;
    }
    // Back inside the inset area a running timer keeps running.
    sheet.AutoScrollTrack(w + 3, h / 2, 0);
    sheet.AutoScrollTrack(w / 2, h / 2, 0);
    EXPECT_EQ(sheet.GetAutoScrollTimer(), CTileSheet::kAutoScrollRight);
    // Without a drag of the left button its first tick stops it and moves nothing.
    const Point origin = sheet.GetOrigin();
    // The timer started 3 pixels past the right edge has an interval of 100, so this advance
    // brings its first tick.
    Advance(100);
    EXPECT_EQ(sheet.GetAutoScrollTimer(), 0U);
    EXPECT_EQ(sheet.GetOrigin(), origin);
}

TEST_F(SheetScrollBarTest, TheCaretsMovementRuleLimitsTheDragsAutoScroll) {
    CTileSheet& sheet = Sheet();
    const auto client = win::GetClientRect(sheet.GetHandle());
    ASSERT_TRUE(client);
    const int32_t w = client->right;
    const int32_t h = client->bottom;
    struct Case {
        uint16_t rule;
        Point point;
        uintptr_t timer;
    };
    // Horizontal text: a caret kept on its line scrolls left and right only, one kept on its
    // item up and down only; the other rule bits limit nothing.
    const Case cases[] = {
        {caret_rule::kKeepLine, {w / 2, h + 3}, 0},
        {caret_rule::kKeepLine, {w + 3, h / 2}, CTileSheet::kAutoScrollRight},
        {caret_rule::kKeepItem, {-3, h / 2}, 0},
        {caret_rule::kKeepItem, {w / 2, -3}, CTileSheet::kAutoScrollUp},
        {caret_rule::kSamePitch | caret_rule::kShownOnly, {w / 2, h + 3}, CTileSheet::kAutoScrollDown},
    };
    for (const Case& c : cases) {
        EditRoot().GetCaret().SetRuleWord(c.rule);
        sheet.StopAutoScroll();
        // The flags are 0, so what limits the directions here is the rule word of the caret alone.
        sheet.AutoScrollTrack(c.point.x, c.point.y, 0);
        EXPECT_EQ(sheet.GetAutoScrollTimer(), c.timer) << c.rule << " " << c.point.x << "," << c.point.y;
    }
    // The rule word belongs to the caret and outlasts the loop, so it is cleared again.
    EditRoot().GetCaret().SetRuleWord(0);
    sheet.StopAutoScroll();
}

TEST_F(SheetScrollBarTest, ADragPastTheBottomScrollsEachTickUntilTheButtonIsLetGo) {
    CTileSheet& sheet = Sheet();
    const win::WindowHandle window = sheet.GetHandle();
    const auto client = win::GetClientRect(window);
    ASSERT_TRUE(client);
    const auto send = [window](uint32_t message, uintptr_t keys, Point point) {
        if (const std::optional<Point> screen = win::ClientToScreen(window, point)) win::SetCursorPos(*screen);
        static_cast<void>(win::SendMessage(window, message, keys, win::PackPointParam(point)));
    };
    // The editing controller's press, then its drag past the bottom.
    CEditMouse& mouse = EditRoot().GetMouse();
    // The press goes straight to the editing controller, which has to hold a drag before the ticks
    // will scroll: a tick without one stops the timer.
    mouse.TrackButton(1, mouse_event::kPress, window, {100, 100}, win::MK_LBUTTON);
    EXPECT_EQ(mouse.TrackMouseMove(window, {100, client->bottom + 20}, win::MK_LBUTTON), 1);
    ASSERT_TRUE(mouse.IsDragging(1));
    EXPECT_EQ(sheet.GetAutoScrollTimer(), CTileSheet::kAutoScrollDown);
    EXPECT_EQ(sheet.GetAutoScrollInterval(), 50U);
    const int32_t before = sheet.GetOrigin().y;
    Advance(50);
    // Each tick moves the view by a quarter of its height, so a client height of 400 gives 100
    // after the first tick and 200 after the second.
    const int32_t step = static_cast<int32_t>(client->Height() / 4);
    EXPECT_EQ(sheet.GetOrigin().y, before + step);
    Advance(50);
    EXPECT_EQ(sheet.GetOrigin().y, before + 2 * step);
    send(win::WM_LBUTTONUP, 0, {100, client->bottom + 20});
    EXPECT_EQ(sheet.GetAutoScrollTimer(), 0U);
    // This time would be enough for four more ticks at 50, so an unchanged origin shows that the
    // release ended the scrolling.
    Advance(200);
    EXPECT_EQ(sheet.GetOrigin().y, before + 2 * step);
}

TEST_F(SheetScrollBarTest, ThePanMarkInvertsThePixelsAtTheAnchorUntilPanningEnds) {
    CTileSheet& sheet = Sheet();
    const plat::gfx::SurfaceView view = win::GetWindowSurface(sheet.GetHandle());
    const Point anchor{120, 90};
    // The surface is flushed before each read so that drawing still queued is in the pixels. The
    // view's offset turns a client point into the surface's row and column.
    const auto pixel = [&view](Point p) {
        view.surface->Flush();
        return view.surface->Row(p.y + view.offset.y)[p.x + view.offset.x];
    };
    // The dot at the anchor and the tip of the triangle above it.
    const Point probes[] = {anchor, {anchor.x, anchor.y - 9}, {anchor.x, anchor.y + 9}};
    std::vector<uint32_t> before;
    for (const Point p : probes) before.push_back(pixel(p));
    sheet.StartPanning(anchor);
    static_cast<void>(win::SendMessage(sheet.GetHandle(), win::WM_MOUSEMOVE, win::MK_MBUTTON, win::PackPointParam({120, 92})));
    ASSERT_TRUE(sheet.IsPanMarkShown());
    EXPECT_EQ(sheet.GetPanMarkBitmapId(), 289U);
    // The exclusive or flips the three colour bytes and leaves the top byte alone: 0x00FFFFFF
    // becomes 0. Doing it twice restores the pixel, so the mark can be taken off without a
    // repaint.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(pixel(probes[i]), before[i] ^ 0xFFFFFFu) << i;
    // A step that scrolls keeps the mark at the anchor over the moved view.
    sheet.PanStep({120, 200});
    ASSERT_TRUE(sheet.IsPanMarkShown());
    const uint32_t under = pixel({anchor.x + 30, anchor.y});
    // The step has scrolled other content under the anchor, so the values read at the start no
    // longer apply. The mark is hidden to read the bare pixel and shown again to compare with it.
    sheet.HidePanMark();
    const uint32_t moved = pixel(anchor);
    sheet.ShowPanMark();
    EXPECT_EQ(pixel(anchor), moved ^ 0xFFFFFFu);
    EXPECT_EQ(pixel({anchor.x + 30, anchor.y}), under) << "beside the mark nothing is inverted";
    static_cast<void>(win::SendMessage(sheet.GetHandle(), win::WM_MBUTTONUP, 0, win::PackPointParam({120, 200})));
    EXPECT_FALSE(sheet.IsPanMarkShown());
    // The pixel has to return to the value read while the mark was hidden, so ending the pan
    // leaves no trace of the mark.
    EXPECT_EQ(pixel(anchor), moved);
}

}  // namespace
}  // namespace vlk
