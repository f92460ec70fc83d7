// The zoom frame: sizes from the pane, the frame dragged and moved, the zoom applied on release
// and restored on cancel, and the mode it leaves.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "control/automation/edit/zoom_frame.h"
#include "control/view/feedback/tracker_kinds.h"
#include "control/view/feedback/tracker_list.h"
#include "control/view/feedback/zoom_tracker.h"
#include "tests/control/automation/edit/mode_object_fixture.h"

namespace vlk::testing {
namespace {

using ::testing::ElementsAre;

// A pane of 400 by 300 pixels at 100 per cent that zooms by storing the rectangle it was given
// and a new zoom percentage.
class FakeZoomPane final : public IZoomFramePane {
public:
    bool IsActivePane() const override { return active; }
    int32_t ClientWidth() const override { return width; }
    int32_t ClientHeight() const override { return height; }
    bool IsDraft() const override { return draft; }
    uint32_t Zoom() const override { return zoom; }
    void SetZoom(uint32_t value) override { zoom = value; }
    int32_t ZoomKind() const override { return kind; }
    void SetZoomKind(int32_t code) override { kind = code; }
    void ZoomToRect(const CALayoutRect& rect, const CZoomTrackPoint&) override {
        zoomedTo.push_back(rect);
        zoom = 250;
    }
    void RedrawSheet() override { ++redraws; }
    CATrackerList* Trackers() override { return trackers; }
    int32_t SheetId() const override { return 401; }

    bool active = true;
    int32_t width = 400;
    int32_t height = 300;
    bool draft = false;
    uint32_t zoom = 100;
    int32_t kind = 8;
    std::vector<CALayoutRect> zoomedTo;
    int redraws = 0;
    CATrackerList* trackers = nullptr;
};

class ZoomFrameTest : public ModeObjectFixture {
protected:
    CZoomFrame* EnterZoomMode() { return EnterMode<CZoomFrame>(12); }
    void PointCaret(int32_t x, int32_t y) { Caret().SetPoint({x, y}); }

    FakeZoomPane pane_;
};

TEST_F(ZoomFrameTest, StartKindOneSizesTheFrameFromThePaneAndWaitsForThePress) {
    CZoomFrame* frame = EnterZoomMode();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->StartZoom(&pane_, 1), 1);
    EXPECT_EQ(frame->State(), CZoomFrame::kWaitFirstPress);
    EXPECT_EQ(frame->MaxWidth(), 100 * 400 / 25);
    EXPECT_EQ(frame->MaxHeight(), 100 * 300 / 25);
    EXPECT_EQ(frame->MinWidth(), 100 * 400 / 800);
    EXPECT_EQ(frame->MinHeight(), 100 * 300 / 800);
    EXPECT_TRUE(Control().TestStatusFlag(CZoomFrame::kZoomingFlag));
    EXPECT_THAT(log_.lines, ElementsAre("xvlGuidance(2)"));

    // A second start is the same state: accepted, with the sizes of the pane as it is now.
    pane_.width = 800;
    EXPECT_EQ(frame->StartZoom(&pane_, 1), 1);
    EXPECT_EQ(frame->MinWidth(), 100);
    EXPECT_EQ(frame->MaxWidth(), 3200);
}

TEST_F(ZoomFrameTest, PressAndReleaseWithoutMovingZoomsToHalfTheMinimumFrameAndLeavesTheMode) {
    CZoomFrame* frame = EnterZoomMode();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->StartZoom(&pane_, 1), 1);
    PointCaret(1000, 2000);
    ASSERT_EQ(ConfirmZoomFrame(EditRoot()), 1);  // the first press
    EXPECT_EQ(Control().GetFunctionMode(), 12) << "the drag needs the mode";
    EXPECT_EQ(frame->State(), CZoomFrame::kDragging);
    log_.lines.clear();

    ASSERT_EQ(ConfirmZoomFrame(EditRoot()), 1);  // the release, the pointer unmoved
    // The minimum frame 50 by 37 lies up and left of the press; halved, it is never empty.
    ASSERT_EQ(pane_.zoomedTo.size(), 1u);
    const CALayoutRect& rect = pane_.zoomedTo[0];
    EXPECT_EQ(rect.Left, 950);
    EXPECT_EQ(rect.Top, 1963);
    EXPECT_EQ(rect.Right, 975);
    EXPECT_EQ(rect.Bottom, 1982);
    EXPECT_EQ(pane_.kind, 0) << "a fit-to-page zoom kind ends with the zoom";
    EXPECT_FALSE(Control().TestStatusFlag(CZoomFrame::kZoomingFlag));
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(CurrentModeObject<CZoomFrame>(EditRoot()), nullptr);
    EXPECT_THAT(log_.lines, ::testing::Contains("xvlPointStatusChanged(1)"));
}

TEST_F(ZoomFrameTest, TheDraggedFrameIsTheZoomMarksRectangle) {
    CATrackerList marks(nullptr);
    pane_.trackers = &marks;
    CZoomFrame* frame = EnterZoomMode();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->StartZoom(&pane_, 1), 1);
    PointCaret(1000, 2000);
    ASSERT_EQ(ConfirmZoomFrame(EditRoot()), 1);  // the first press
    PointCaret(1400, 2300);
    frame->DrawFeedback(0);
    auto* mark = dynamic_cast<CAZoomTracker*>(marks.FindKind(kZoomMark));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->IsShown());
    ASSERT_EQ(mark->PrimitiveCount(), 6);
    // The first diagonal runs from the press to the dragged corner.
    const plat::gfx::Rect diagonal = mark->Primitive(4)->GetBounds();
    EXPECT_EQ(diagonal.left, 1000);
    EXPECT_EQ(diagonal.top, 2000);
    EXPECT_GT(diagonal.right, 1000);
    EXPECT_GT(diagonal.bottom, 2000);
    ASSERT_EQ(ConfirmZoomFrame(EditRoot()), 1);  // the release
    EXPECT_EQ(marks.FindKind(kZoomMark), nullptr) << "the mark leaves with the zoom";
}

TEST_F(ZoomFrameTest, APaneTooSmallForAMinimumFrameStillZoomsToAFrameOfOneUnit) {
    CZoomFrame* frame = EnterZoomMode();
    ASSERT_NE(frame, nullptr);
    pane_.width = 4;
    pane_.height = 3;
    ASSERT_EQ(frame->StartZoom(&pane_, 1), 1);
    EXPECT_EQ(frame->MinWidth(), 1);
    EXPECT_EQ(frame->MinHeight(), 1);
    PointCaret(1000, 2000);
    ASSERT_EQ(ConfirmZoomFrame(EditRoot()), 1);  // the first press
    ASSERT_EQ(ConfirmZoomFrame(EditRoot()), 1);  // the release, unmoved
    ASSERT_EQ(pane_.zoomedTo.size(), 1u);
    EXPECT_EQ(pane_.zoomedTo[0], (CALayoutRect{999, 1999, 1000, 2000}));
}

TEST(ZoomFrameDrag, TheCornerKeepsTheMinimumProportionsWithinTheLimits) {
    const CALayoutPoint first{1000, 1000};
    struct Case {
        CALayoutPoint point;
        CALayoutPoint corner;
    };
    // Minimum 40 by 30, maximum 400 by 300.
    const Case cases[] = {
        {{1000, 1000}, {960, 970}},     // no movement: the minimum, up and left
        {{1200, 1050}, {1200, 1150}},   // wider than high: the height follows the width
        {{1010, 1240}, {1320, 1240}},   // higher than wide: the width follows the height
        {{90000, 90000}, {1400, 1300}}, // far beyond the pane: the maximum
        {{-90000, 1001}, {600, 1300}},  // far left, just below: left and down
    };
    for (const Case& c : cases) {
        const CALayoutPoint corner = CZoomFrame::DragCorner(first, c.point, 40, 30, 400, 300);
        EXPECT_EQ(corner, c.corner) << c.point.X << "," << c.point.Y;
    }
    // A pane too small for a minimum frame keeps no proportions and never divides by zero.
    EXPECT_EQ(CZoomFrame::DragCorner(first, {1005, 1003}, 0, 0, 10, 10), (CALayoutPoint{1005, 1003}));
}

TEST_F(ZoomFrameTest, CancelAfterAZoomRestoresTheStartingZoom) {
    CZoomFrame* frame = EnterZoomMode();
    ASSERT_NE(frame, nullptr);
    const CALayoutRect rect{100, 100, 500, 400};
    const CZoomTrackPoint place{0, 0};
    ASSERT_EQ(frame->StartZoom(&pane_, 0, &place, &rect), 1);
    EXPECT_EQ(frame->State(), CZoomFrame::kMovingFixed);
    frame->Confirm(Caret());
    ASSERT_EQ(pane_.zoomedTo.size(), 1u);
    ASSERT_EQ(pane_.zoom, 250u);
    log_.lines.clear();

    frame->Cancel();
    EXPECT_EQ(pane_.zoom, 100u);
    EXPECT_EQ(pane_.kind, 8);
    EXPECT_EQ(pane_.redraws, 1);
    EXPECT_THAT(log_.lines, ElementsAre("xvlPointStatusChanged(0)"));
}

TEST_F(ZoomFrameTest, APaneChangeDuringTheDragCancels) {
    CZoomFrame* frame = EnterZoomMode();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->StartZoom(&pane_, 1), 1);
    ASSERT_EQ(ConfirmZoomFrame(EditRoot()), 1);
    pane_.active = false;
    pane_.zoom = 300;
    ASSERT_EQ(ConfirmZoomFrame(EditRoot()), 1);
    EXPECT_TRUE(pane_.zoomedTo.empty());
    EXPECT_EQ(pane_.zoom, 100u);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
}

TEST_F(ZoomFrameTest, LeavingTheModeWhileZoomingRestoresTheZoom) {
    CZoomFrame* frame = EnterZoomMode();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->StartZoom(&pane_, 1), 1);
    ASSERT_EQ(ConfirmZoomFrame(EditRoot()), 1);
    pane_.zoom = 300;
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_EQ(pane_.zoom, 100u);
    EXPECT_FALSE(Control().TestStatusFlag(CZoomFrame::kZoomingFlag));
}

TEST_F(ZoomFrameTest, StartWithoutARectangleOrPaneIsRefused) {
    CZoomFrame* frame = EnterZoomMode();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->StartZoom(nullptr, 1), 0);
    EXPECT_EQ(frame->StartZoom(&pane_, 0), 0);
    EXPECT_EQ(frame->State(), CZoomFrame::kIdle);
    EXPECT_FALSE(Control().TestStatusFlag(CZoomFrame::kZoomingFlag)) << "no zoom runs";
}

TEST_F(ZoomFrameTest, TheStateMachineRefusesTheSkippedSteps) {
    CZoomFrame* frame = EnterZoomMode();
    ASSERT_NE(frame, nullptr);
    struct Step {
        int32_t to;
        int32_t result;
        int32_t after;
    };
    const Step steps[] = {{2, 0, 0}, {3, 1, 3}, {1, 0, 3}, {2, 0, 3}, {0, 1, 0}, {1, 1, 1}, {3, 0, 1}, {2, 1, 2}, {2, 1, 2}};
    for (const Step& step : steps) {
        EXPECT_EQ(frame->SetState(step.to), step.result) << step.to;
        EXPECT_EQ(frame->State(), step.after) << step.to;
    }
}

TEST_F(ZoomFrameTest, TheEndCommandLeavesTheModeAndWithoutAFrameAnswersZero) {
    CZoomFrame* frame = EnterZoomMode();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->StartZoom(&pane_, 1), 1);
    EXPECT_EQ(EditRoot().ControllerSite().RunModeObjectCommand(33021), 1);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_FALSE(Control().TestStatusFlag(CZoomFrame::kZoomingFlag));
    EXPECT_EQ(EndObjectMode(EditRoot()), 0);
    EXPECT_EQ(ConfirmZoomFrame(EditRoot()), 0);
}

}  // namespace
}  // namespace vlk::testing
