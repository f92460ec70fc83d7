// A span shown under a host's window (a screen rectangle over the view) is scrolled out from
// under it, to the side of the window the sheet has room and scroll for; a span clear of the
// window, or a window over the whole view, moves nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/pane_view_site.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

class PaneViewSiteClearOfTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        std::u16string text;
        for (int i = 0; i < 120; ++i) text += u"行を重ねて頁にします。\r";
        SetBodyText(text);
    }
    IEditViewSite& Site() { return *GetControlPanes(&Control())->GetViewSite(); }
    CTileSheet& Sheet() { return *FirstTile().GetActiveSheet(); }
    // Scrolled down a page, so that the sheet can move either way; the span is a page rectangle
    // around the middle of the view.
    void ScrollToMiddle() {
        ASSERT_TRUE(Site().ScrollActiveSheet(false, 3));
        plat::gfx::Rect client;
        ASSERT_TRUE(Site().GetActiveSheetClient(client));
        CALayoutPoint middle;
        ASSERT_TRUE(Site().ClientToPage({(client.left + client.right) / 2, (client.top + client.bottom) / 2}, page_, middle));
        span_ = {middle.X - 1000, middle.Y - 200, middle.X + 1000, middle.Y + 200};
    }
    // The span's screen rectangle now.
    CALayoutRect OnScreen() {
        plat::gfx::Point a;
        plat::gfx::Point b;
        EXPECT_TRUE(Site().PageToScreen(page_, {span_.Left, span_.Top}, a));
        EXPECT_TRUE(Site().PageToScreen(page_, {span_.Right, span_.Bottom}, b));
        return {a.x, a.y, b.x, b.y};
    }

    int32_t page_ = -1;
    CALayoutRect span_;
    static bool Overlap(const CALayoutRect& a, const CALayoutRect& b) {
        return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
    }
};

TEST_F(PaneViewSiteClearOfTest, ASpanUnderTheHostsWindowMovesBesideIt) {
    ScrollToMiddle();
    struct Case {
        int32_t above;  // how far the host's window reaches above and below the span, in pixels
        int32_t below;
    };
    for (const Case c : {Case{10, 10}, Case{2, 60}, Case{60, 2}}) {
        SCOPED_TRACE(c.above);
        const CALayoutRect now = OnScreen();
        ASSERT_GT(now.Height(), 0);
        const CALayoutRect avoid{now.Left - 20, now.Top - c.above, now.Right + 20, now.Bottom + c.below};
        Site().ScrollClearOf(page_, span_, avoid);
        const CALayoutRect after = OnScreen();
        EXPECT_FALSE(Overlap(after, avoid));
        EXPECT_EQ(after.Left, now.Left) << "horizontal lines move up or down only";
        EXPECT_EQ(after.Height(), now.Height());
    }
}

TEST_F(PaneViewSiteClearOfTest, ASpanClearOfTheWindowOrAWindowOverTheWholeViewMovesNothing) {
    ScrollToMiddle();
    const plat::gfx::Point origin = Sheet().GetOrigin();
    const CALayoutRect now = OnScreen();
    Site().ScrollClearOf(page_, span_, {now.Right + 5, now.Top, now.Right + 50, now.Bottom});
    EXPECT_EQ(Sheet().GetOrigin(), origin);
    Site().ScrollClearOf(page_, span_, {-10000, -10000, 10000, 10000});
    EXPECT_EQ(Sheet().GetOrigin(), origin);
}

}  // namespace
}  // namespace vlk
