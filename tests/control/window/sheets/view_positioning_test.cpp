// Bringing places of the document into a control window's sheet: a page at the top, a hidden
// rectangle centred, a rectangle scrolled clear of a covering window, a point snapped to the
// active pane's grid (for the caret's page point too), the caret's band brought into view by the
// pane's other scroll, and a frame's rectangle centred for the frame code.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/view/grid/grid_painter.h"
#include "control/view/grid/grid_snapper.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/view_positioning.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/grid_snapping.h"
#include "control/window/tiles/pane_frame_view_site.h"
#include "control/window/tiles/pane_view_site.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

using plat::gfx::Point;
using plat::gfx::Rect;

// Runs the positioning functions and both view sites against a live sheet holding 120 sample
// paragraphs. The tests work in three coordinate spaces: page units from the layout, client pixels
// of the sheet, and screen pixels for covering windows; ToClient leads from the first to the
// second. Most results are judged by the sheet's origin or by where a page point lands in the
// client area, so a test first fixes its starting position and often asserts that its target
// really is hidden. The grid tests instead edit the first tile's settings and compare snapped page
// points.
class ViewPositioningTest : public testing::PaneFixture {
protected:
    // The text goes in before the sheet is fetched and the page count is checked, because the
    // tests need a second page to scroll to. ScrollBy takes the new origin, not a distance, so 0,
    // 0 gives each test the same start.
    void SetUp() override {
        PaneFixture::SetUp();
        SetSampleParagraphs(120);
        sheet_ = dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet());
        ASSERT_NE(sheet_, nullptr);
        ASSERT_GE(Layout().GetPageCount(), 2);
        sheet_->ScrollBy(0, 0, 1);
        PumpMessages();
    }
    Rect Client() const { return plat::win::GetClientRect(sheet_->GetHandle()).value_or(Rect{}); }
    // A page point of the sheet in client coordinates.
    Point ToClient(int32_t page, int32_t x, int32_t y) {
        // The sheet addresses papers while the layout counts pages, so the page number is
        // converted for the hint; x and y stay in page units.
        const DrawHint hint{0, Layout().PageToPaper(page)};
        Point out;
        EXPECT_EQ(sheet_->PageToDevicePoint(&hint, x, y, out), 1);
        return out;
    }

    // Borrowed from the first tile, so it must not be used once DestroyAllTiles has run; the tests
    // that call that do so as their last step.
    CVireSheet* sheet_ = nullptr;
};

TEST_F(ViewPositioningTest, ShowPageAtTopBringsThePagesBodyToTheTop) {
    // Page 2 first and then page 1 makes the sheet scroll down and then back up.
    for (const int32_t page : {2, 1}) {
        ASSERT_EQ(ShowPageAtTop(Control(), sheet_, page), 1);
        CALayoutRect body;
        ASSERT_TRUE(Layout().GetBodyRect(page, Layout().GetPageStyle(page), body));
        // The point expected at the top lies kPageTopMargin above the body, not on the body's
        // edge. Only y is compared, so the test fixes nothing about the horizontal position.
        const Point corner = ToClient(page, body.Left - kPageTopMargin, body.Top - kPageTopMargin);
        EXPECT_EQ(corner.y, 0) << page;
    }
    EXPECT_EQ(ShowPageAtTop(Control(), sheet_, -1), 0);
    EXPECT_EQ(ShowPageAtTop(Control(), nullptr, 1), 0);
}

TEST_F(ViewPositioningTest, CentreRectIfHiddenCentresOnlyAHiddenRectangle) {
    const Rect client = Client();
    const Point start = sheet_->GetOrigin();
    const int32_t middleX = (client.left + client.right) / 2;
    // The rectangle is in client pixels and already in view. The result is still 1: it reports
    // success, not that something moved.
    EXPECT_EQ(CentreRectIfHidden(sheet_, {middleX - 10, 20, middleX + 10, 60}), 1);
    EXPECT_EQ(sheet_->GetOrigin(), start);

    const Rect below{middleX - 10, client.bottom + 300, middleX + 10, client.bottom + 340};
    EXPECT_EQ(CentreRectIfHidden(sheet_, below), 1);
    // The rectangle's middle, client.bottom + 320, must land on the client's middle. With a client
    // from 0 to 400 that is 720 - 200, a move of 520 pixels down. The rectangle is already centred
    // across, so x stays.
    EXPECT_EQ(sheet_->GetOrigin(), (Point{start.x, start.y + client.bottom + 320 - (client.top + client.bottom) / 2}));
    EXPECT_EQ(CentreRectIfHidden(nullptr, below), 0);
}

TEST_F(ViewPositioningTest, ARectangleIsScrolledClearOfACoveringWindow) {
    // The obstacle is given in screen pixels, hence the window rectangle and not the client one.
    // It overhangs the sheet on the left, right and bottom, which leaves the upper half as the
    // only free part.
    const Rect window = plat::win::GetWindowRect(sheet_->GetHandle()).value_or(Rect{});
    ASSERT_FALSE(window.IsEmpty());
    // The lower half of the sheet is covered.
    const Rect obstacle{window.left - 10, (window.top + window.bottom) / 2, window.right + 10, window.bottom + 10};
    CALayoutRect body;
    ASSERT_TRUE(Layout().GetBodyRect(0, Layout().GetPageStyle(0), body));
    const auto onScreen = [&](const Rect& rect) {
        const Point a = ToClient(0, rect.left, rect.top);
        const Point screen = plat::win::ClientToScreen(sheet_->GetHandle(), a).value_or(Point{});
        return screen;
    };

    // Already clear above the obstacle: nothing scrolls.
    const Rect top{body.Left, body.Top, body.Left + 1000, body.Top + 500};
    // Only the top edge is converted, so 20 pixels are added for the height: 500 units are about
    // 19 pixels at 100 %.
    ASSERT_LT(onScreen(top).y + 20, obstacle.top);
    const Point start = sheet_->GetOrigin();
    EXPECT_EQ(ScrollClearOfObstacle(obstacle, *sheet_, top, 0), 1);
    EXPECT_EQ(sheet_->GetOrigin(), start);

    // Under the obstacle: scrolled into the part above it.
    const Point under = {window.left, obstacle.top + 40};
    Point page;
    const DrawHint hint{0, 0};
    const std::optional<Point> client = Point{under.x - window.left, under.y - window.top};
    // Turns a spot 40 pixels below the obstacle's top edge into a page point at the present
    // origin, so that the rectangle built from it starts out covered.
    ASSERT_EQ(sheet_->DeviceToPagePoint(&hint, client->x, client->y, page), 1);
    const Rect hidden{body.Left, page.y, body.Left + 1000, page.y + 500};
    EXPECT_EQ(ScrollClearOfObstacle(obstacle, *sheet_, hidden, 0), 1);
    EXPECT_NE(sheet_->GetOrigin(), start);
    EXPECT_LT(onScreen(hidden).y, obstacle.top);
    // The lower bound matters too: a scroll that went too far would clear the obstacle but push
    // the rectangle out above the window.
    EXPECT_GE(onScreen(hidden).y, window.top);

    // A window over the whole sheet leaves no room: nothing scrolls.
    const Point now = sheet_->GetOrigin();
    // Having no free part gives 0, unlike the rectangle that was already clear, which gives 1
    // without scrolling.
    EXPECT_EQ(ScrollClearOfObstacle({window.left - 5, window.top - 5, window.right + 5, window.bottom + 5}, *sheet_,
                                    hidden, 0),
              0);
    EXPECT_EQ(sheet_->GetOrigin(), now);
}

TEST_F(ViewPositioningTest, SnapToGridUsesTheActivePanesGrid) {
    CViewSettings* settings = FirstTile().GetViewPacket()->GetViewSettings();
    ASSERT_NE(settings, nullptr);
    CGridSettings& grid = settings->Grid();
    grid.pattern = grid_pattern::kLines;
    grid.hInterval = grid.vInterval = 2000;
    // The snap step is the interval divided by the divide: 2000 / 4 = 500 on both axes.
    grid.hSnapDivide = grid.vSnapDivide = 4;
    grid.isAdjustMargin = 0;
    CALayoutRect pageRect;
    ASSERT_TRUE(Layout().GetPageRect(0, Layout().GetPageStyle(0), pageRect));
    const Point at{pageRect.Left + 4240, pageRect.Top + 4260};
    // Offsets count from the page's corner. 4240 / 500 is 8.48 and goes down to 8 steps, 4000;
    // 4260 / 500 is 8.52 and goes up to 9 steps, 4500.
    EXPECT_EQ(SnapToGrid(Control(), at, 0, snap_mode::kNearest, snap_mode::kNearest),
              (Point{pageRect.Left + 4000, pageRect.Top + 4500}));
    // A point lying exactly on a snap position still moves a whole step: 4000 becomes 3500 before
    // and 4500 after.
    EXPECT_EQ(SnapToGrid(Control(), {pageRect.Left + 4000, pageRect.Top + 4000}, 0, snap_mode::kBefore, snap_mode::kAfter),
              (Point{pageRect.Left + 3500, pageRect.Top + 4500}));
}

TEST_F(ViewPositioningTest, TheCaretSnapsToTheActivePanesGridWhileItIsShown) {
    CPaneViewSite site(Control());
    CGridSettings& grid = FirstTile().GetViewPacket()->GetViewSettings()->Grid();
    grid.pattern = grid_pattern::kLines;
    // The two axes get different intervals and divides, so an exchange of across and down would
    // show in the results.
    grid.hInterval = 2000;
    grid.vInterval = 3000;
    grid.hSnapDivide = 4;
    grid.vSnapDivide = 3;
    grid.isAdjustMargin = 0;
    grid.snapMode = 1;
    CALayoutRect pageRect;
    ASSERT_TRUE(Layout().GetPageRect(1, Layout().GetPageStyle(1), pageRect));
    int32_t snapWord = -1;
    grid.display = 0;
    EXPECT_FALSE(site.IsGridShown(snapWord));
    grid.display = 1;
    ASSERT_TRUE(site.IsGridShown(snapWord));
    EXPECT_EQ(snapWord, 1);
    // The caret steps from one snap position to the next: the minor steps.
    int32_t across = 0;
    int32_t down = 0;
    // 2000 / 4 gives 500 across and 3000 / 3 gives 1000 down.
    ASSERT_TRUE(site.GetGridSpacing(1, across, down));
    EXPECT_EQ(across, 500);
    EXPECT_EQ(down, 1000);
    // Counted from the page's corner, not from 0.
    CALayoutPoint snapped;
    // 4260 is 8.52 steps of 500 and snaps to 4500; 1490 is 1.49 steps of 1000 and snaps to 1000.
    ASSERT_TRUE(site.SnapToViewGrid(1, {pageRect.Left + 4260, pageRect.Top + 1490}, snapped));
    EXPECT_EQ(snapped, (CALayoutPoint{pageRect.Left + 4500, pageRect.Top + 1000}));
    // The site outlives the panes here and has to answer false once there is no active pane to
    // ask.
    Manager().DestroyAllTiles();
    EXPECT_FALSE(site.IsGridShown(snapWord));
    EXPECT_FALSE(site.SnapToViewGrid(1, {pageRect.Left + 4260, pageRect.Top + 1490}, snapped));
}

TEST_F(ViewPositioningTest, AFramesRectangleIsCentredOnlyWhenHidden) {
    auto* model = static_cast<CDocumentModel*>(Control().GetDocumentModel());
    ASSERT_NE(model->GetFrameController(), nullptr);
    CPaneViewSite panes(Control());
    CPaneFrameViewSite site(Control(), panes, *model->GetFrameController());
    const Rect client = Client();
    CALayoutRect body;
    ASSERT_TRUE(Layout().GetBodyRect(1, Layout().GetPageStyle(1), body));
    sheet_->SetCurrentPage(DrawHint{0, Layout().PageToPaper(1)});
    const CALayoutRect frame{body.Left + 1000, body.Top + 4000, body.Left + 3000, body.Top + 6000};
    // The frame must start below the client area, or the call would rightly leave the sheet alone
    // and the centring would go untested.
    ASSERT_GT(ToClient(1, frame.Left, frame.Top).y, client.bottom);
    ASSERT_TRUE(site.CentrePageRect(1, frame));
    const Point topLeft = ToClient(1, frame.Left, frame.Top);
    const Point bottomRight = ToClient(1, frame.Right, frame.Bottom);
    // One pixel is allowed because the conversions and both halvings work in whole numbers.
    EXPECT_LE(std::abs((topLeft.y + bottomRight.y) / 2 - (client.top + client.bottom) / 2), 1);
    // Shown now: centring again moves nothing.
    const Point origin = sheet_->GetOrigin();
    ASSERT_TRUE(site.CentrePageRect(1, frame));
    EXPECT_EQ(sheet_->GetOrigin(), origin);
    Manager().DestroyAllTiles();
    EXPECT_FALSE(site.CentrePageRect(1, frame));
}

TEST_F(ViewPositioningTest, ThePanesOtherScrollBringsABandAroundTheCaretIntoView) {
    CPaneViewSite site(Control());
    const Rect client = Client();
    CALayoutRect body;
    ASSERT_TRUE(Layout().GetBodyRect(1, Layout().GetPageStyle(1), body));
    const CALayoutRect caret{body.Left, body.Top + 3000, body.Left + 400, body.Top + 3400};
    const DrawHint hint{0, Layout().PageToPaper(1)};
    sheet_->SetCurrentPage(hint);
    ASSERT_GT(ToClient(1, caret.Left, caret.Top).y, client.bottom);
    site.ScrollIntoView(1, caret, 2, true);
    // In view, and the band keeps it away from the window's edges.
    const Point top = ToClient(1, caret.Left, caret.Top);
    // With a client 400 pixels high the caret's top must lie more than 50 pixels from either edge;
    // merely being visible is not enough.
    EXPECT_GT(top.y, client.top + client.Height() / 8);
    EXPECT_LT(top.y, client.bottom - client.Height() / 8);
}

}  // namespace
}  // namespace vlk
