// Which child items the view units draw: strict tests for all but lines, the margin around
// frames, and the sides a page keeps for its margin lines and crop marks.

#include <gtest/gtest.h>

#include "control/view/decorations/margin_painter.h"
#include "control/view/units/page_lines.h"
#include "control/view/units/view_draw_context.h"
#include "control/view/units/view_unit.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;

TEST(ViewUnitVisibility, LinesMayTouchTheAreaStagesMayNotFramesHaveAMargin) {
    const gfx::Rect area{1000, 1000, 2000, 2000};
    CViewDrawContext context;
    context.paperRect = &area;
    context.deviceRect = &area;
    CAUDummy unit(context, nullptr, area);
    const struct {
        int32_t kind;
        gfx::Rect rect;
        int accepted;
    } cases[] = {
        {unit_kind::kLine, {2000, 1200, 2500, 1300}, 1},   // touches on the right
        {unit_kind::kLine, {1200, 600, 1500, 1000}, 1},    // touches on the top
        {unit_kind::kLine, {2001, 1200, 2500, 1300}, 0},   // apart
        {unit_kind::kStage, {2000, 1200, 2500, 1300}, 0},  // touches
        {unit_kind::kStage, {1999, 1200, 2500, 1300}, 1},
        {unit_kind::kPage, {1200, 600, 1500, 1000}, 0},
        {unit_kind::kFrame, {2063, 1200, 2500, 1300}, 1},  // within the 64-unit margin
        {unit_kind::kFrame, {500, 1200, 937, 1300}, 1},
        {unit_kind::kFrame, {2064, 1200, 2500, 1300}, 0},
        {unit_kind::kFrame, {1200, 2064, 1300, 2500}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unit.AcceptChild(c.kind, c.rect, c.kind != unit_kind::kLine ? 1 : 0), c.accepted)
            << c.kind << " " << c.rect.left << "," << c.rect.top;
    }
    context.paperRect = nullptr;  // the whole paper is drawn
    EXPECT_EQ(unit.AcceptChild(unit_kind::kStage, {9000, 9000, 9100, 9100}, 1), 1);
}

TEST(ViewUnitVisibility, GrownPaintsCompareInDevicePixels) {
    // Half scale: 64 logical units are 32 pixels; the device area is the paper area halved.
    TraceCanvas canvas({2000, 2000});
    ASSERT_TRUE(canvas.SetScale(500, 500));
    const gfx::Rect paper{1000, 1000, 2000, 2000};
    gfx::Rect device;
    ASSERT_TRUE(canvas.LogicalToDeviceRect(paper, device));
    ASSERT_EQ(device, (gfx::Rect{500, 500, 1000, 1000}));
    CViewDrawContext context;
    context.canvas = &canvas;
    context.paperRect = &paper;
    context.deviceRect = &device;
    context.grow = 1;
    CAUDummy unit(context, nullptr, paper);
    EXPECT_EQ(unit.AcceptChild(unit_kind::kFrame, {2062, 1200, 2500, 1300}, 1), 1);
    EXPECT_EQ(unit.AcceptChild(unit_kind::kFrame, {2066, 1200, 2500, 1300}, 1), 0);
    EXPECT_EQ(unit.AcceptChild(unit_kind::kStage, {2000, 1200, 2500, 1300}, 1), 0);
    EXPECT_EQ(unit.AcceptChild(unit_kind::kLine, {2000, 1200, 2500, 1300}, 0), 1);
}

TEST(ViewUnitVisibility, SplitPapersKeepTheSplitEdgeOfBothPages) {
    constexpr int32_t kTop = 1, kLeft = 2, kRight = 4, kBottom = 8;
    const struct {
        int32_t kept;
        int32_t split;
        bool first;
        bool last;
        int32_t expected;
    } cases[] = {
        {0, 2, true, false, kBottom},  // top and bottom halves
        {0, 2, false, true, kTop},
        {kLeft, 1, true, false, kLeft},  // left and right halves
        {0, 1, false, true, kRight},
        {kTop, 0, true, false, kTop},  // a whole page changes nothing
        {0, 2, true, true, kTop | kBottom},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeptSidesOfSplitPage(c.kept, c.split, c.first, c.last), c.expected) << c.kept << " " << c.split;
    }
}

TEST(ViewUnitVisibility, KeptSidesBecomeMarginSidesAndCropArms) {
    using namespace margin_part;
    constexpr int32_t kAllSidesKept = 15;
    EXPECT_EQ(PageLineParts(kAllSidesKept, true, true), kSides | kArms);
    EXPECT_EQ(PageLineParts(kAllSidesKept, true, false), kSides);
    EXPECT_EQ(PageLineParts(8, true, false), kBottom);
    EXPECT_EQ(PageLineParts(1, false, true), kTopLeftHorizontal | kTopRightHorizontal);
    EXPECT_EQ(PageLineParts(2 | 4, true, true),
              kLeft | kRight | kTopLeftVertical | kBottomLeftVertical | kTopRightVertical | kBottomRightVertical);
    EXPECT_EQ(PageLineParts(kAllSidesKept, false, false), 0);
}

}  // namespace
}  // namespace vlk::testing
