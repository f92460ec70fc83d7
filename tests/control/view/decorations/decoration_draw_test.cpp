// What the decorations draw when flushed: lines, filled rectangles with their brushes, button
// bevels, tag polygons and emphasis dots, on the trace device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/decoration.h"
#include "control/view/decorations/line_draw_context.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk::decoration_draw {
namespace {

namespace gfx = plat::gfx;

// Feeds runs, borders and items to the decorations, flushes them, and checks the text lines that a
// trace canvas records. The path is the same throughout: point the context at a canvas, add the
// items through AddRun, AddBorder or AddItem, call Flush, then select trace lines by their
// content. The fixture gives each test one context and one canvas. Tests that loop over cases
// point the context at a fresh canvas on each pass, because a canvas keeps its lines and the
// counts would otherwise add up.
constexpr int32_t kSize = 2000;

CDecoItem Char(int32_t x) {
    CDecoItem item;
    item.x = x;
    item.width = kSize;
    item.height = kSize;
    return item;
}

class DecorationDraw : public ::testing::Test {
protected:
    DecorationDraw() {
        context.canvas = &canvas;
        // At half the item height of 2000 this keeps run rectangles from growing, so the expected
        // coordinates are the items' own edges.
        context.baseCharSize = 1000;
        context.defaultColour = 0x123456;
    }
    // The trace lines that start with a prefix.
    std::vector<std::string> Drawn(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : canvas.Lines()) {
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        }
        return out;
    }
    static std::string Hex(gfx::Colour colour) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%06x", colour);
        return buffer;
    }
    testing::TraceCanvas canvas{{4000, 4000}};
    CLineDrawContext context;
    const CDecoItem a = Char(0), b = Char(kSize);
};

TEST_F(DecorationDraw, EveryLineRunDrawsOneLine) {
    CDecoUnderLine under(context);
    under.AddRun(1, 0xFF, &a);
    under.AddRun(1, 0xFF00, &b);
    // No EndRun comes first: Flush also takes in the run still pending. The two colours differ, so
    // the runs do not merge and two lines are expected.
    under.Flush(true);
    EXPECT_EQ(Drawn("extpen line ").size(), 2u);
    EXPECT_TRUE(under.StoredRuns().empty());
    EXPECT_FALSE(under.HasPendingRun());
    // Flushed without drawing, the runs are dropped.
    under.AddRun(1, 0xFF, &a);
    under.Flush(false);
    // The canvas still holds the first two lines, so an unchanged count means the third run drew
    // nothing.
    EXPECT_EQ(Drawn("extpen line ").size(), 2u);
}

TEST_F(DecorationDraw, LinesLieAtTheirEdgeTurnedForVerticalLines) {
    // The run {0, 0, 2000, 2000}: bottom 2000, top 0, middle 1000.
    struct Case {
        bool vertical;
        int32_t under, over, strike;
    };
    // The vertical case swaps the outer edges: the underline goes from 2000 to 0 and the upper
    // line from 0 to 2000, while the middle stays at 1000.
    for (const Case c : {Case{false, kSize, 0, kSize / 2}, Case{true, 0, kSize, kSize / 2}}) {
        testing::TraceCanvas trace{{4000, 4000}};
        context.canvas = &trace;
        context.vertical = c.vertical;
        CDecoUnderLine under(context);
        CDecoUpperLine over(context);
        CDecoCenterLine strike(context);
        for (CDecoration* decoration : {static_cast<CDecoration*>(&under), static_cast<CDecoration*>(&over),
                                        static_cast<CDecoration*>(&strike)}) {
            decoration->AddRun(1, 0xFF, &a);
            decoration->Flush(true);
        }
        std::vector<std::string> lines;
        for (const std::string& line : trace.Lines()) {
            if (line.rfind("extpen line ", 0) == 0) lines.push_back(line);
        }
        ASSERT_EQ(lines.size(), 3u);
        const int32_t ys[] = {c.under, c.over, c.strike};
        for (size_t i = 0; i < 3; ++i) {
            const std::string at = "extpen line 0," + std::to_string(ys[i]) + " " + std::to_string(kSize) + "," +
                                   std::to_string(ys[i]) + " ";
            EXPECT_EQ(lines[i].rfind(at, 0), 0u) << lines[i] << " vertical " << c.vertical;
        }
    }
}

TEST_F(DecorationDraw, MarkerLinesDrawWithThePenKindOfTheirStyle) {
    struct Case {
        int32_t packed;
        const char* pen;
    };
    // The low byte of the packed style picks the pen: 0xF04 gives 4, while 0x201 and 0xFF01 both
    // give 1. The slash in the pattern keeps pen=1 from matching pen=17.
    for (const Case c : {Case{0x201, "pen=1/"}, Case{0xF04, "pen=4/"}, Case{0xFF01, "pen=1/"}}) {
        testing::TraceCanvas trace{{4000, 4000}};
        context.canvas = &trace;
        CDecoOverflowLine line(context, true);
        line.AddRun(c.packed, 0xFF, &a);
        line.Flush(true);
        size_t drawn = 0;
        for (const std::string& l : trace.Lines()) {
            if (l.rfind("extpen line ", 0) != 0) continue;
            ++drawn;
            EXPECT_NE(l.find(c.pen), std::string::npos) << l;
        }
        // Without this count a style that drew nothing would pass, since the pen check runs only
        // on lines that exist.
        EXPECT_EQ(drawn, 1u) << c.packed;
    }
}

TEST_F(DecorationDraw, ABorderCutByTheLineEndLeavesItsEndSideOpen) {
    CDecoBoundLine border(context);
    CDecoItem first = a;
    // Bit 0x1 starts the border here. Neither item carries the end bit 0x10000, so the box is
    // still open when Flush draws it.
    first.borderSides = 0x1;
    border.AddBorder(1, 0xFF, first);
    border.AddBorder(1, 0xFF, b);
    border.Flush(true);
    const std::vector<std::string> rects = Drawn("ruledrect ");
    ASSERT_EQ(rects.size(), 1u);
    // top, right, bottom, left: the right side draws nothing, and the corners beside it join
    // nothing.
    EXPECT_NE(rects[0].find("ruledrect 0,0,4000,2000 kind=0 pens=1/"), std::string::npos) << rects[0];
    // The top pen ends with its start and end joins: 17 at the left corner, 0 at the right one.
    // The right side's pen follows with kind 0.
    EXPECT_NE(rects[0].find("/17/0 0/"), std::string::npos) << rects[0];
    // The bottom pen starts at the open corner with join 0 and ends with 17 at the left side,
    // whose kind is 1.
    EXPECT_NE(rects[0].find("/0/17 1/"), std::string::npos) << rects[0];
}

// The lowest byte is red. At 300 the other two channels become 255 * 0.7 = 178.5, rounded to 179
// or 0xB3, while red stays at 255.
TEST_F(DecorationDraw, DensityShadesTheRunColourOverWhiteByATenthOfItsKind) {
    // 30 per cent of red over white; a full shading is the colour itself.
    for (const auto& [kind, brush] : {std::pair{300, 0xB3B3FFu}, std::pair{1000, 0x0000FFu}}) {
        SCOPED_TRACE(kind);
        testing::TraceCanvas trace;
        context.canvas = &trace;
        CDecoDensity density(context);
        density.AddRun(kind, 0x0000FF, &a);
        density.Flush(true);
        const std::vector<std::string> fills = trace.Lines();
        ASSERT_EQ(std::count_if(fills.begin(), fills.end(), [](const std::string& l) { return l.rfind("rectangle ", 0) == 0; }), 1);
        EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](const std::string& l) {
            return l.rfind("rectangle ", 0) == 0 && l.find("brush=" + Hex(brush)) != std::string::npos;
        }));
    }
}

TEST_F(DecorationDraw, RectangleKindsAreBrushKindsPlusOne) {
    // Kind 17 is the solid brush 16 in the run colour (the default colour for 0); kinds past
    // the brush table draw nothing.
    struct Case {
        int32_t kind;
        gfx::Colour colour;
        size_t fills;
    };
    // Kind 18 is the first past the table and 0x7FFFFFFF the largest int32_t, so both ends of the
    // rejected range are tried.
    for (const Case c : {Case{17, 0xFF, 1}, Case{17, 0, 1}, Case{18, 0xFF, 0}, Case{0x7FFFFFFF, 0xFF, 0}}) {
        testing::TraceCanvas trace;
        context.canvas = &trace;
        CDecoReverseRect reverse(context);
        reverse.AddRun(c.kind, c.colour, &a);
        reverse.Flush(true);
        size_t fills = 0;
        for (const std::string& line : trace.Lines()) {
            if (line.rfind("rectangle ", 0) != 0) continue;
            ++fills;
            EXPECT_NE(line.find("brush=" + Hex(c.colour ? c.colour : context.defaultColour)), std::string::npos) << line;
        }
        EXPECT_EQ(fills, c.fills) << c.kind;
    }
}

TEST_F(DecorationDraw, MacroButtonsHaveFourBevelsAndAnOutline) {
    CButtonColours colours;
    colours.highlight = 0xEEEEEE;
    colours.shadow = 0x555555;
    CDecoMacroButton button(context, colours);
    button.AddRun(17, colours.face, &a);
    button.Flush(true);
    const std::vector<std::string> rects = Drawn("rectangle ");
    // Four of the six are the bevels, counted by brush below; exactly one of the six has the black
    // pen.
    ASSERT_EQ(rects.size(), 6u);
    const auto count = [&](const std::string& text) {
        return std::count_if(rects.begin(), rects.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("brush=" + Hex(colours.highlight)), 2);
    EXPECT_EQ(count("brush=" + Hex(colours.shadow)), 2);
    EXPECT_EQ(count("pen=000000"), 1);
}

TEST_F(DecorationDraw, TagsAreFilledPolygonsOfTheirKind) {
    CDecoLine line;
    line.tags = {{2, 100}};  // kind 3 for positions before 100
    context.line = &line;
    CDecoTag tag(context);
    CDecoItem tagged = Char(0);
    tagged.charType = deco_type::kTagged;
    CDecoItem item = Char(kSize);
    item.charType = deco_type::kTagItem;  // kind 4
    tag.AddItem(tagged);
    tag.AddItem(item);
    tag.Flush(true);
    const std::vector<std::string> polygons = Drawn("polygon ");
    ASSERT_EQ(polygons.size(), 2u);
    // Each point is written with a single comma, so commas count corners: eight for kind 3, four
    // for kind 4.
    const auto corners = [](const std::string& l) { return std::count(l.begin(), l.end(), ','); };
    EXPECT_EQ(corners(polygons[0]), 8);
    EXPECT_EQ(corners(polygons[1]), 4);
    EXPECT_NE(polygons[0].find("brush=808000"), std::string::npos) << polygons[0];
}

TEST_F(DecorationDraw, EmphasisDotsDrawOneMarkPerCharacter) {
    for (const int32_t kind : {1, 2, 3}) {
        testing::TraceCanvas trace;
        context.canvas = &trace;
        CDecoDot dot(context);
        const CDecoItem c = Char(2 * kSize);
        // Three touching items of one kind and colour come out as one text line with three glyphs,
        // not as three lines.
        for (const CDecoItem* item : {&a, &b, &c}) dot.AddRun(kind, 0xFF, item);
        dot.Flush(true);
        std::vector<std::string> texts;
        for (const std::string& line : trace.Lines()) {
            if (line.find(" glyphs=") != std::string::npos) texts.push_back(line);
        }
        // Kind 3 puts out no text; leaving here keeps the checks below from indexing an empty
        // vector.
        if (kind == 3) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u) << kind;
        EXPECT_NE(texts[0].find("glyphs=3"), std::string::npos) << texts[0];
    }
}

}  // namespace
}  // namespace vlk::decoration_draw
