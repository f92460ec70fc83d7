// The helpers of lines in ruled-line cells: the red dotted guide line half a line pitch before
// the line, kept inside its reference rectangle, and the widening of a cell line's rectangle.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/layout/pages/layout_interface.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/line_guides.h"
#include "control/view/units/view_draw_context.h"
#include "control/view/units/view_unit.h"
#include "tests/control/layout/pages/line_flow_fixture.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;

using RuledCellGuides = LineFlowFixture;

// The guide's height is the line top minus half the pitch, but not less than the stage top. A line
// a quarter pitch below the stage top at 1000 would put it a quarter pitch above the stage, so it
// lands on 1000 instead. Without the 0x80 image flag nothing is drawn.
TEST_F(RuledCellGuides, TheGuideLineStandsHalfAPitchAboveTheLineInsideTheStage) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(u"\u4e9c\n"));
    const std::unique_ptr<CALayoutInterface> layout = document.manager->CreateInterface(0, 0);
    ASSERT_NE(layout, nullptr);
    // The pitch comes from the document's own layout, so the expected heights follow the default
    // page style. Control and layout are enough here, because nothing is drawn yet.
    const int32_t pitch = PageLinePitch(CViewDrawContext{&document.control, nullptr, nullptr, layout.get()});
    ASSERT_GT(pitch, 0);

    const gfx::Rect stageRect{100, 1000, 3000, 9000};
    const struct {
        uint32_t imageFlags;
        int32_t lineTop;
        int32_t expectedY;  // -1: nothing drawn
    } cases[] = {
        {0x80, 5000, 5000 - pitch / 2},
        {0x80, 1000 + pitch / 4, 1000},  // not above the stage
        {0x00, 5000, -1},
    };
    for (const auto& c : cases) {
        CViewSettings settings;
        settings.Image().imageFlags = c.imageFlags;
        TraceCanvas canvas({4000, 10000});
        CViewDrawState state;
        CViewDrawContext context;
        context.control = &document.control;
        context.canvas = &canvas;
        context.layout = layout.get();
        context.settings = &settings;
        context.state = &state;
        CAUPaper paper(context, {0, 0, 21000, 29700});
        // Each unit gets its parent by pointer, so paper and stage must outlive the line. The
        // stage is the reference rectangle that holds the guide back.
        CAUStage stage(context, &paper, stageRect);
        CAULine line(context, &stage, {100, c.lineTop, 3000, c.lineTop + 400});
        DrawGuideLine(line, 0x10001);
        std::vector<std::string> lines;
        for (const std::string& entry : canvas.Lines()) {
            if (entry.rfind("line ", 0) == 0) lines.push_back(entry);
        }
        // A case that expects no guide must not reach the checks below, which read lines[0].
        if (c.expectedY < 0) {
            EXPECT_TRUE(lines.empty()) << c.lineTop;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.lineTop;
        const std::string y = std::to_string(c.expectedY);
        EXPECT_EQ(lines[0].substr(0, lines[0].find(" rop")), "line 100," + y + " 3000," + y);
        EXPECT_NE(lines[0].find("pen=0000ff"), std::string::npos) << lines[0];
    }
}

// Cell -1 stands for a line outside any cell and leaves the rectangle alone. Cell 0 is a real
// cell, so a test for "above zero" would miss it. With a pitch of 600 the top moves from 5000 to
// 5000 - 300 = 4700, while the other three sides stay.
TEST_F(RuledCellGuides, OnlyALineInACellIsWidenedByHalfAPitch) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    const std::unique_ptr<CALayoutInterface> layout = document.manager->CreateInterface(0, 0);
    ASSERT_NE(layout, nullptr);
    const gfx::Rect box{0, 0, 10000, 10000};
    for (const int32_t cell : {-1, 0, 3}) {
        gfx::Rect rect{100, 5000, 900, 5400};
        AdjustLineRect(*layout, box, cell, 600, rect);
        EXPECT_EQ(rect, (gfx::Rect{100, cell == -1 ? 5000 : 4700, 900, 5400})) << cell;
    }
}

}  // namespace
}  // namespace vlk::testing
