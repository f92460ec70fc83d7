// What the frame controller asks of the views after frames changed: nothing off-screen, the print
// image in place of the draft view, a redraw otherwise, a frame's repaint in every tile (also
// when its item asks for it), and the scroll to a frame found on its page.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/frameobjects/figure_view_site.h"
#include "control/frameobjects/frame_controller.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk::testing {
namespace {

// Plays the views: two switches set by the test say what kind of view this is, and counters and
// lists record what the controller asks for.
struct FakeViews : IFigureViewSite {
    bool offscreen = false;
    bool draft = false;
    int printImageSwitches = 0;
    int redraws = 0;
    int markRefreshes = 0;
    std::vector<std::pair<int32_t, CALayoutRect>> tileRepaints;

    bool IsOffscreen() const override { return offscreen; }
    bool IsDraftView() const override { return draft; }
    bool ShowPrintImage() override {
        ++printImageSwitches;
        // Showing the print image ends the draft view, so later questions get the new state, and a
        // test that wants the draft view again must set it again.
        draft = false;
        return true;
    }
    void RefreshViews() override { ++redraws; }
    void RefreshCaretFrameMarks() override { ++markRefreshes; }
    void RepaintPaperInTiles(int32_t paper, const CALayoutRect& rect) override { tileRepaints.emplace_back(paper, rect); }
    void ScrollToLayoutPoint(int32_t page, const CALayoutKey& key, int32_t dx, int32_t dy) override {
        scrolls.push_back({page, key, dx, dy});
    }
    struct Scroll {
        int32_t page;
        CALayoutKey key;
        int32_t dx, dy;
    };
    std::vector<Scroll> scrolls;
};

class FrameFeedbackTest : public FrameControllerFixture {
protected:
    void SetUp() override {
        FrameControllerFixture::SetUp();
        // Attached after the base SetUp, which supplies the controller.
        controller->SetViewSite(&views);
    }
    // views is destroyed before the base fixture's document and its controller, so the controller
    // must let go of it first.
    void TearDown() override { controller->SetViewSite(nullptr); }
    FakeViews views;
};

TEST_F(FrameFeedbackTest, FeedbackSwitchesADraftPaneRedrawsOtherwiseAndNothingOffscreen) {
    EXPECT_FALSE(controller->IsOffscreenInstance());
    EXPECT_EQ(controller->EnsureImageView(), 0) << "not in the draft view";

    controller->UpdateFrameFeedback();
    EXPECT_EQ(views.redraws, 1);
    EXPECT_EQ(views.printImageSwitches, 0);

    views.draft = true;
    // The fake is in the draft view here, so the controller asks for the print image, and the
    // redraw count stays at 1 from the call before.
    controller->UpdateFrameFeedback();
    EXPECT_EQ(views.printImageSwitches, 1);
    EXPECT_EQ(views.redraws, 1) << "the switch draws the views itself";

    views.offscreen = true;
    // Set again because the switch above turned it off. With both flags on, being off-screen wins:
    // neither counter moves.
    views.draft = true;
    EXPECT_TRUE(controller->IsOffscreenInstance());
    controller->UpdateFrameFeedback();
    EXPECT_EQ(views.printImageSwitches, 1);
    EXPECT_EQ(views.redraws, 1);
}

TEST_F(FrameFeedbackTest, RecomposeRefreshesTheMarksAndTheSelection) {
    const int32_t frame = PlacedFrame(true);
    ASSERT_EQ(controller->GetFrameSelection().Add(frame), 1);
    // Takes the frame out of the page layout while it is still selected, leaving a stale entry for
    // RecomposeSelection to drop.
    ASSERT_EQ(document.manager->RemoveFrame(frame), 1);
    EXPECT_EQ(controller->RecomposeSelection(false), 1);
    EXPECT_EQ(views.markRefreshes, 1);
    EXPECT_EQ(controller->GetFrameSelection().GetCount(), 0) << "a frame no longer laid out leaves the selection";
    EXPECT_EQ(views.redraws, 0);
    // The argument decides about the redraw: false left the count at 0 above, true raises it to 1.
    // Both calls return 1, so the counter is what tells them apart.
    EXPECT_EQ(controller->RecomposeSelection(true), 1);
    EXPECT_EQ(views.redraws, 1);
}

TEST_F(FrameFeedbackTest, AFrameRepaintsInEveryTileButNotInTheDraftView) {
    const int32_t frame = PlacedFrame(true);
    CALayoutRect rect;
    ASSERT_EQ(document.manager->GetFrameRect(frame, rect), 1);
    ASSERT_EQ(controller->InvalidateFrameInPanes(frame), 1);
    ASSERT_EQ(views.tileRepaints.size(), 1U);
    // Tiles are addressed by paper, so the frame's page 0 is converted before the comparison.
    EXPECT_EQ(views.tileRepaints[0].first, document.manager->PageToPaper(0));
    const CALayoutRect grown = views.tileRepaints[0].second;
    // The repainted area reaches 200 units past the frame: a left edge at 1000 would give 800, and
    // a bottom edge at 2000 would give 2200.
    EXPECT_EQ(grown.Left, rect.Left - 200);
    EXPECT_EQ(grown.Bottom, rect.Bottom + 200);

    // Two outcomes without a repaint are kept apart: -1 when the frame has no page, 0 when the
    // view is in draft or off-screen.
    EXPECT_EQ(controller->InvalidateFrameInPanes(-1), -1) << "no page";
    views.draft = true;
    EXPECT_EQ(controller->InvalidateFrameInPanes(frame), 0);
    EXPECT_EQ(controller->InvalidateFrame(frame), 0);
    // The draft view is switched off first, so the 0 that follows comes from being off-screen
    // alone.
    views.draft = false;
    views.offscreen = true;
    EXPECT_EQ(controller->InvalidateFrameInPanes(frame), 0);
    EXPECT_EQ(views.tileRepaints.size(), 1U);
}

// An embedded item's frame painted again (its object changed what it shows) reaches the tiles,
// as the frame's own repaint does.
TEST_F(FrameFeedbackTest, AnItemsFrameRepaintReachesEveryTile) {
    const int32_t frame = PlacedFrame(true);
    controller->RepaintFrame(frame);
    ASSERT_EQ(views.tileRepaints.size(), 1U);
    ASSERT_EQ(controller->InvalidateFrameInPanes(frame), 1);
    // The second entry is the frame's own repaint and serves as the yardstick: the paper and the
    // edges of the first must match it.
    ASSERT_EQ(views.tileRepaints.size(), 2U);
    EXPECT_EQ(views.tileRepaints[0].first, views.tileRepaints[1].first);
    EXPECT_EQ(views.tileRepaints[0].second.Top, views.tileRepaints[1].second.Top);
    EXPECT_EQ(views.tileRepaints[0].second.Right, views.tileRepaints[1].second.Right);
}

TEST_F(FrameFeedbackTest, RefreshRedrawsExceptInTheDraftViewAndOffscreen) {
    EXPECT_EQ(controller->Refresh(0), 1);
    EXPECT_EQ(views.redraws, 1);
    views.draft = true;
    // Refresh returns 1 even when it redraws nothing, so the single redraw counted at the end is
    // the real check: it comes from the first call.
    EXPECT_EQ(controller->Refresh(0), 1);
    views.draft = false;
    views.offscreen = true;
    EXPECT_EQ(controller->Refresh(0), 1);
    EXPECT_EQ(views.redraws, 1);
}

TEST_F(FrameFeedbackTest, AFrameIsFoundOnItsPageAndScrolledTo) {
    const int32_t frame = PlacedFrame(true);
    CALayoutKey key;
    // The key is filled in on success; its number is the frame's index, and its kind is that of a
    // layout box frame.
    ASSERT_EQ(controller->FindFrameOnPage(frame, 0, key), 1);
    EXPECT_EQ(key.Kind, layout_kind::kLayoutBoxFrame);
    EXPECT_EQ(key.Number, frame);
    EXPECT_EQ(controller->FindFrameOnPage(frame, 1, key), 0) << "not on that page";
    EXPECT_EQ(controller->FindFrameOnPage(frame + 1, 0, key), 0) << "no such frame";

    ASSERT_EQ(controller->ScrollToFrame(frame), 1);
    // Checked before the entry is read, since scrolls[0] needs one to exist.
    ASSERT_EQ(views.scrolls.size(), 1U);
    EXPECT_EQ(views.scrolls[0].page, 0);
    EXPECT_EQ(views.scrolls[0].key, document.manager->FindFrameObject(frame)->GetKey());
    // The frame leaves the page layout but is not deleted through the controller, so the 0 below
    // comes from having no laid-out box, and no further scroll reaches the views.
    ASSERT_EQ(document.manager->RemoveFrame(frame), 1);
    EXPECT_EQ(controller->ScrollToFrame(frame), 0) << "not laid out";
    EXPECT_EQ(views.scrolls.size(), 1U);
}

}  // namespace
}  // namespace vlk::testing
