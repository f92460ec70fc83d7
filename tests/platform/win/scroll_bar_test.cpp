// Scroll-bar controls turn the left button into scroll messages to their parent, and tips show
// their text in a popup beside the pointer over their tool.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/util/word_packing.h"
#include "platform/win/input_state.h"
#include "platform/win/scroll_bar.h"
#include "platform/win/tip_control.h"
#include "platform/win/window_object.h"
#include "tests/platform/win/window_fixture.h"

namespace plat::win {
namespace {

struct Scroll {
    uint32_t message;
    uint32_t code;
    uint32_t position;  // the message's 16-bit position
    friend bool operator==(const Scroll&, const Scroll&) = default;
};

void PrintTo(const Scroll& s, std::ostream* out) { *out << "{" << s.message << ", " << s.code << ", " << s.position << "}"; }

class ScrollBarTest : public WindowTest {
protected:
    // A parent at (0, 0) with a vertical bar 16 x 200 at (10, 10): arrow boxes of 16 pixels and
    // a track of 168.
    void SetUp() override {
        WindowTest::SetUp();
        parent_ = MakeWindow(0, {0, 0, 300, 300});
        bar_ = CreateScrollBar(parent_, {10, 10, 26, 210}, true, 7);
        ASSERT_NE(bar_, 0U);
    }

    std::vector<Scroll> Scrolls() {
        std::vector<Scroll> scrolls;
        for (const Message& m : TakeLog()) {
            if (m.message != WM_VSCROLL && m.message != WM_HSCROLL) continue;
            EXPECT_EQ(static_cast<WindowHandle>(m.lParam), bar_);
            scrolls.push_back({m.message, LowHalf(static_cast<uint32_t>(m.wParam)), HighHalf(static_cast<uint32_t>(m.wParam))});
        }
        return scrolls;
    }

    void Send(uint32_t message, int32_t y) { SendMessage(bar_, message, 0, PackPointParam({8, y})); }

    WindowHandle parent_ = 0;
    WindowHandle bar_ = 0;
};

TEST_F(ScrollBarTest, PressesGiveLineAndPageCodesThenTheEnd) {
    // Range 0..999, a page of 100 at 450: the thumb spans 16 pixels (168 x 100 / 1000) near the
    // middle of the track.
    ASSERT_TRUE(SetScrollInfo(bar_, 0, 999, 100, 450, false));
    const gfx::Rect thumb = GetScrollThumbRect(bar_);
    ASSERT_FALSE(thumb.IsEmpty());
    struct Case {
        int32_t y;
        uint32_t code;
    };
    const Case cases[] = {{2, SB_LINEUP}, {197, SB_LINEDOWN}, {thumb.top - 3, SB_PAGEUP}, {thumb.bottom + 3, SB_PAGEDOWN}};
    for (const Case& c : cases) {
        Send(WM_LBUTTONDOWN, c.y);
        EXPECT_EQ(GetCapture(), bar_);
        Send(WM_LBUTTONUP, c.y);
        EXPECT_EQ(GetCapture(), 0U);
        EXPECT_EQ(Scrolls(), (std::vector<Scroll>{{WM_VSCROLL, c.code, 450}, {WM_VSCROLL, SB_ENDSCROLL, 450}})) << c.y;
        // The bar leaves its position to the parent.
        EXPECT_EQ(GetScrollInfo(bar_)->pos, 450);
    }
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksIn32BitsAndEndsWithThePosition) {
    // Positions past 16 bits: the message carries the low half, the bar the whole position.
    ASSERT_TRUE(SetScrollInfo(bar_, 0, 199999, 20000, 0, false));
    const gfx::Rect thumb = GetScrollThumbRect(bar_);
    Send(WM_LBUTTONDOWN, thumb.top + 2);
    EXPECT_TRUE(Scrolls().empty());
    // Half the room the thumb has: half the last start position (180000).
    const int32_t room = 168 - static_cast<int32_t>(thumb.Height());
    Send(WM_MOUSEMOVE, thumb.top + 2 + room / 2);
    const int32_t tracked = GetScrollInfo(bar_)->trackPos;
    EXPECT_NEAR(tracked, 90000, 180000 / room);
    EXPECT_TRUE(GetScrollInfo(bar_)->tracking);
    EXPECT_EQ(GetScrollInfo(bar_)->pos, 0);
    // The same place again sends nothing; past the end the thumb stops at the last position.
    Send(WM_MOUSEMOVE, thumb.top + 2 + room / 2);
    Send(WM_MOUSEMOVE, 400);
    EXPECT_EQ(GetScrollInfo(bar_)->trackPos, 180000);
    Send(WM_LBUTTONUP, 400);
    const auto low = [](int32_t pos) { return static_cast<uint32_t>(pos & 0xFFFF); };
    EXPECT_EQ(Scrolls(), (std::vector<Scroll>{{WM_VSCROLL, SB_THUMBTRACK, low(tracked)},
                                              {WM_VSCROLL, SB_THUMBTRACK, low(180000)},
                                              {WM_VSCROLL, SB_THUMBPOSITION, low(180000)},
                                              {WM_VSCROLL, SB_ENDSCROLL, 0}}));
    EXPECT_FALSE(GetScrollInfo(bar_)->tracking);
    EXPECT_EQ(GetCapture(), 0U);
}

TEST_F(ScrollBarTest, SettingsAreKeptWithinTheRange) {
    struct Case {
        int32_t min, max, page, pos;
        ScrollInfo expected;
    };
    const Case cases[] = {
        {0, 99, 10, 95, {0, 99, 10, 90, 90, false}},
        {0, 99, 500, 5, {0, 99, 100, 0, 0, false}},
        {-50, -1, 10, -100, {-50, -1, 10, -50, -50, false}},
        {10, 5, -3, 7, {10, 10, 0, 10, 10, false}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetScrollInfo(bar_, c.min, c.max, c.page, c.pos, true));
        const ScrollInfo info = *GetScrollInfo(bar_);
        EXPECT_EQ((std::vector<int32_t>{info.min, info.max, info.page, info.pos, info.trackPos}),
                  (std::vector<int32_t>{c.expected.min, c.expected.max, c.expected.page, c.expected.pos, c.expected.trackPos}))
            << c.min << ".." << c.max;
    }
    // A bar that shows the whole range has no thumb, and a press on its track sends nothing.
    ASSERT_TRUE(SetScrollInfo(bar_, 0, 99, 100, 0, false));
    EXPECT_TRUE(GetScrollThumbRect(bar_).IsEmpty());
    Send(WM_LBUTTONDOWN, 100);
    Send(WM_LBUTTONUP, 100);
    EXPECT_TRUE(Scrolls().empty());
    EXPECT_FALSE(SetScrollInfo(parent_, 0, 1, 1, 0, false));
    EXPECT_FALSE(GetScrollInfo(parent_).has_value());
}

TEST_F(ScrollBarTest, TipShowsItsTextBesideThePointerOverItsTool) {
    TipControl tip(parent_, {0, 0, 100, 50}, u"one");
    EXPECT_TRUE(tip.HitTest({0, 0}));
    EXPECT_FALSE(tip.HitTest({100, 10}));
    tip.RelayEvent(Message{parent_, WM_MOUSEMOVE, 0, PackPointParam({120, 10})});
    EXPECT_FALSE(tip.IsShown());
    tip.RelayEvent(Message{parent_, WM_MOUSEMOVE, 0, PackPointParam({20, 10})});
    ASSERT_TRUE(tip.IsShown());
    EXPECT_EQ(GetWindowText(tip.GetWindow()), u"one");
    EXPECT_EQ(GetWindowStyle(tip.GetWindow()) & kStylePopup, kStylePopup);
    // A new text while shown: the popup carries it.
    tip.SetText(u"two");
    EXPECT_EQ(GetWindowText(tip.GetWindow()), u"two");
    const WindowHandle popup = tip.GetWindow();
    tip.RelayEvent(Message{parent_, WM_MOUSEMOVE, 0, PackPointParam({120, 10})});
    EXPECT_FALSE(tip.IsShown());
    EXPECT_FALSE(IsWindow(popup));
}

}  // namespace
}  // namespace plat::win
