// Margin lines and crop marks between a page (or frame) and its text area: sides on the outer
// edge and empty corners are left out, and a part coloured like the shown grid turns black.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/view/decorations/margin_painter.h"
#include "control/view/panes/view_settings.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;

std::vector<std::string> Drawn(CMarginPainter& painter, const gfx::Rect& outer, const gfx::Rect& inner) {
    TraceCanvas canvas({400, 400});
    painter.Draw(canvas, outer, inner);
    return canvas.Lines();
}

std::vector<std::string> DrawnLines(CMarginPainter& painter, const gfx::Rect& outer, const gfx::Rect& inner) {
    std::vector<std::string> lines;
    for (const std::string& entry : Drawn(painter, outer, inner)) {
        if (entry.rfind("line ", 0) == 0) lines.push_back(entry.substr(0, entry.find(" rop")));
    }
    return lines;
}

TEST(MarginLines, SidesOnTheOuterEdgeAndEmptyCornersAreLeftOut) {
    CViewSettings settings;
    CMarginPainter painter(settings, margin_part::kSides | margin_part::kArms);
    const gfx::Rect outer{0, 0, 100, 100};
    EXPECT_TRUE(DrawnLines(painter, outer, outer).empty());
    // The text area touches the left edge: no left side, no arms at the left corners.
    EXPECT_EQ(DrawnLines(painter, outer, {0, 10, 90, 80}),
              (std::vector<std::string>{"line 0,10 90,10", "line 90,10 90,80", "line 90,80 0,80",
                                        "line 90,0 90,10", "line 90,10 100,10", "line 100,80 90,80",
                                        "line 90,80 90,100"}));
    CMarginPainter sidesOnly(settings, margin_part::kTop | margin_part::kBottom);
    EXPECT_EQ(DrawnLines(sidesOnly, outer, {10, 10, 90, 80}),
              (std::vector<std::string>{"line 10,10 90,10", "line 90,80 10,80"}));
}

TEST(MarginLines, APartColouredLikeTheShownGridIsDrawnBlack) {
    for (const int32_t display : {0, 1}) {
        CViewSettings settings;
        settings.Grid().display = display;
        settings.Grid().color = settings.GetMarginLine(kTargetCurrent).color;
        CMarginPainter painter(settings, margin_part::kTop);
        const std::vector<std::string> drawn = Drawn(painter, {0, 0, 100, 100}, {10, 10, 90, 90});
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_NE(drawn[1].find(display != 0 ? "pen=000000/" : "pen=c0c0c0/"), std::string::npos) << drawn[1];
    }
}

TEST(MarginLines, AClipKeepsOnlyTheSidesAndCornersThatReachIntoIt) {
    CViewSettings settings;
    const gfx::Rect outer{0, 0, 100, 100};
    const gfx::Rect inner{10, 10, 90, 90};
    const struct {
        gfx::Rect clip;
        std::vector<std::string> lines;
        int32_t arms;
    } cases[] = {
        // Only the top strip: the top side, the left and right sides touch it at their ends.
        {{0, 0, 100, 10},
         {"line 10,10 90,10", "line 90,10 90,90", "line 10,90 10,10"},
         margin_part::kTopLeftVertical | margin_part::kTopLeftHorizontal | margin_part::kTopRightVertical |
             margin_part::kTopRightHorizontal},
        // Inside the text area, away from every side: nothing.
        {{20, 20, 80, 80}, {}, 0},
        // The bottom right corner only.
        {{92, 92, 100, 100}, {}, margin_part::kBottomRightVertical | margin_part::kBottomRightHorizontal},
    };
    for (const auto& c : cases) {
        CMarginPainter painter(settings, margin_part::kSides | margin_part::kArms, &c.clip);
        CMarginPainter sides(settings, margin_part::kSides, &c.clip);
        EXPECT_EQ(DrawnLines(sides, outer, inner), c.lines) << c.clip.left << "," << c.clip.top;
        EXPECT_EQ(painter.VisibleArms(outer, inner), c.arms) << c.clip.left << "," << c.clip.top;
    }
}

TEST(MarginLines, AFramesPainterTakesTheSecondLinesAndTheirPageDecoBits) {
    const struct {
        uint32_t pageDeco;
        int32_t parts;
    } cases[] = {
        {kDecoMarginLine2 | kDecoTombo2, margin_part::kSides | margin_part::kArms},
        {kDecoMarginLine2, margin_part::kSides},
        {kDecoTombo2, margin_part::kArms},
        {kDecoMarginLine | kDecoTombo, 0},  // the page's own lines do not count for frames
    };
    for (const auto& c : cases) {
        for (const int32_t screen : {kScreenDraft, kScreenImage}) {
            CViewSettings settings;
            settings.SetScreenType(screen);
            settings.Image().pageDeco = c.pageDeco;  // the draft view reads the image block
            EXPECT_EQ(CMarginPainter::ForFrame(settings).Parts(), c.parts) << c.pageDeco << " screen " << screen;
        }
    }
    CViewSettings settings;
    settings.Image().pageDeco = kDecoMarginLine2;
    settings.Image().marginLine2 = {0x0000FF, 2};
    settings.Image().marginLine = {0x00FF00, 0};
    CMarginPainter painter = CMarginPainter::ForFrame(settings);
    const std::vector<std::string> drawn = Drawn(painter, {0, 0, 100, 100}, {10, 10, 90, 90});
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_NE(drawn[1].find("pen=0000ff/"), std::string::npos) << drawn[1];
}

}  // namespace
}  // namespace vlk::testing
