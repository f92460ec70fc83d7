/*
 * Checks extended pens first as plain values and then as drawn by a canvas. The value tests cover
 * the width a kind yields, the joins and link colours neighbouring pens give each other, and the
 * colour of ruled lines on screen and paper. The drawing tests run on a TraceCanvas and read back
 * the text lines its device recorded, which also shows that refused calls drew nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/view/canvas/prn_canvas.h"
#include "control/view/canvas/rir_ext_pen.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

TEST(RirExtPenTest, WidthsFromTheFactorTableAndHalfWidths) {
    // Each factor counts sixteenths of the third constructor argument. With 160 one unit is 10, so
    // kind 3 has width 3 * 10 = 30 and half width 15. Kind 16 is the full 160 wide, yet its half
    // width is 0.
    const int32_t factors[17] = {0, 1, 2, 3, 1, 2, 3, 4, 1, 2, 1, 2, 4, 4, 6, 4, 16};
    for (int32_t kind = 0; kind <= 16; ++kind) {
        EXPECT_EQ(CRirExtPen(kind, 0, 160).Width(), factors[kind] * 10) << kind;
        EXPECT_EQ((CRirPenTriple{kind, 0, 160}.HalfWidth()), kind <= 15 ? factors[kind] * 5 : 0) << kind;
    }
    // Kinds outside the table draw nothing and have no width.
    EXPECT_EQ(CRirExtPen(17, 0, 160).Width(), 0);
    EXPECT_EQ(CRirExtPen(-2, 0, 160).Width(), 0);
    EXPECT_EQ((CRirPenTriple{40, 0, 160}.HalfWidth()), 0);
}

TEST(RirExtPenTest, JoiningSetsJoinsOnlyBetweenDrawingPens) {
    CRirExtPen a(1, 0x0000FF, 16), b(2, 0x00FF00, 16), none(0, 0xFF0000, 16);
    CRirExtPen::Join(a, b, 18);
    EXPECT_EQ(a.EndJoin(), 18);
    EXPECT_EQ(b.StartJoin(), 18);
    EXPECT_EQ(a.ToGfx().endLink, 0x0000FFu);
    EXPECT_EQ(b.ToGfx().startLink, 0x00FF00u);
    // Kind 0 draws nothing, so the requested join 17 is stored on neither side.
    CRirExtPen::Join(b, none, 17);
    EXPECT_EQ(b.EndJoin(), 0);
    EXPECT_EQ(none.StartJoin(), 0);
    // Join left a's end link in a's own colour, 0x0000FF; this variant gives it b's colour
    // instead.
    CRirExtPen::JoinInColourOf(a, b, 17);
    EXPECT_EQ(a.ToGfx().endLink, 0x00FF00u);

    std::array<CRirExtPen, 4> ring = {a, b, none, a};
    // The ring closes, so the last pen also meets the first. D and A are both copies of a, and the
    // differing join values show which corner each end took.
    JoinRing(ring, {17, 18, 17, 18});
    EXPECT_EQ(ring[3].EndJoin(), 17);    // D-A
    EXPECT_EQ(ring[0].StartJoin(), 17);
    EXPECT_EQ(ring[0].EndJoin(), 18);    // A-B
    EXPECT_EQ(ring[1].StartJoin(), 18);
    EXPECT_EQ(ring[1].EndJoin(), 0);     // B-C: C draws nothing
    EXPECT_EQ(ring[3].StartJoin(), 0);   // C-D
}

TEST(RirExtPenTest, RuledLineColourMixesWithTheDeviceExceptOnPaper) {
    testing::TraceCanvas screen;
    EXPECT_EQ(RuledLineDeviceColour(screen, 0x000000), gfx::MixColours(0, gfx::kWhite, 60));
    // The mode's last field, 0, takes the place of white as the colour mixed in.
    ASSERT_TRUE(screen.PushMode(CRirMode{gfx::kRopCopy, 1, 0, 0x000000}, true));
    EXPECT_EQ(RuledLineDeviceColour(screen, 0x0000FF), gfx::MixColours(0x0000FF, 0, 60));
    plat::VirtualPrinter printer("/nonexistent/out.pdf");
    CPrnCanvas paper(printer);
    EXPECT_EQ(RuledLineDeviceColour(paper, 0x123456), 0x123456u);
}

TEST(RirExtPenTest, CanvasOperationsRunOnAnAttachedContextOnlyWhenForced) {
    testing::TraceCanvas canvas;
    gfx::TraceDevice context({100, 100});
    ASSERT_TRUE(canvas.AttachDC(DeviceContext{&context, {}}));
    const CRirExtPen pen(1, 0x0000FF, 32);
    const gfx::Point points[] = {{0, 0}, {5, 5}};
    // While a context is attached, calls without the force flag fail and leave no trace line.
    EXPECT_FALSE(canvas.SelectExtPen(pen, false));
    EXPECT_FALSE(canvas.DrawExtPenLine(0, 0, 10, 0, false));
    EXPECT_FALSE(canvas.DrawRuledRect({0, 0, 10, 10}, pen, pen, pen, pen, 0, false));
    EXPECT_FALSE(canvas.DrawExtPenCurveList(points, 0, false));
    EXPECT_TRUE(canvas.Lines().empty());

    ASSERT_TRUE(canvas.SelectExtPen(pen, true));
    ASSERT_TRUE(canvas.DrawExtPenLine(0, 0, 10, 0, true));
    ASSERT_TRUE(canvas.DrawExtPenCurveList(points, 0, true));
    ASSERT_TRUE(canvas.DrawRuledRect({0, 0, 10, 10}, pen, pen, pen, pen, 6, true));
    // Forcing does not bypass the check of the kind: 6 was drawn just above, 3 is refused.
    EXPECT_FALSE(canvas.DrawRuledRect({0, 0, 10, 10}, pen, pen, pen, pen, 3, true));
    // The unforced pop fails without using up the entry, so the forced one still finds the single
    // pen selected above. After that nothing is left to pop.
    EXPECT_FALSE(canvas.PopExtPen(false));
    ASSERT_TRUE(canvas.PopExtPen(true));
    EXPECT_FALSE(canvas.PopExtPen(true));
    const auto& lines = canvas.Lines();
    const auto has = [&](const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    // The traced pen has the computed width, not the one passed in: kind 1 of 32 gives 32 / 16 =
    // 2.
    EXPECT_TRUE(has("extpen line 0,0 10,0 pen=1/2/0000ff/0/0"));
    EXPECT_TRUE(has("extpen curves mode=0 0,0 5,5"));
    EXPECT_TRUE(has("ruledrect 0,0,10,10 kind=6"));
    // Forced drawing goes to the canvas's own device; the attached context receives nothing.
    EXPECT_TRUE(context.Lines().empty());
}

TEST(RirExtPenTest, BrushKindsReachTheDevice) {
    testing::TraceCanvas canvas;
    ASSERT_TRUE(canvas.SelectBrush(CRirBrush{0x00FF00, false, 3}, true));
    ASSERT_TRUE(canvas.DrawRectangle({0, 0, 10, 10}, true));
    EXPECT_NE(canvas.Lines().back().find("brush=00ff00/3"), std::string::npos) << canvas.Lines().back();
}

}  // namespace
}  // namespace vlk
