/*
 * Draws connector and diagonal object lines onto a canvas that records its calls as text, then
 * compares the recorded lines with expected ones. A shape or direction, a pen and a knob go into a
 * drawer, the drawer draws onto the trace canvas, and a filter cuts the trace down to geometry.
 * Where pen details, arrows or knobs matter, the tests read the raw trace themselves. The pen
 * rules for style, colour and width are also checked directly, and the closing test feeds in
 * coordinates at the ends of the 32-bit range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/view/canvas/prn_canvas.h"
#include "control/view/objects/connector_line_drawer.h"
#include "control/view/objects/diagonal_line_drawer.h"
#include "control/view/panes/view_settings.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// The three bytes differ, so a mix-up of colour channels would show in the expected pen strings.
constexpr gfx::Colour kInk = 0x112233;

// Width 160 gives drawn widths of 10 for style 1.
CObjectLinePen Pen(int32_t style = 1) { return CObjectLinePen{style, 160, kInk, 0xFFFFFF}; }

// The trace lines of ruled rectangles and extended-pen drawing, the pens left off.
std::vector<std::string> Drawn(const testing::TraceCanvas& canvas) {
    // Keeps the order of drawing, which the comparisons rely on. "ruledrect 0,0,200,200 kind=0
    // pens=..." becomes "ruledrect 0,0,200,200", and an "extpen line" entry loses all from " pen="
    // on. Other calls, such as the knobs' "rectangle" lines, are dropped, so an empty result means
    // that no line was drawn, not that the canvas stayed untouched.
    std::vector<std::string> out;
    for (const std::string& line : canvas.Lines()) {
        if (line.rfind("ruledrect ", 0) != 0 && line.rfind("extpen ", 0) != 0) continue;
        out.push_back(line.substr(0, line.find(line.rfind("ruledrect", 0) == 0 ? " kind=" : " pen=")));
    }
    return out;
}

// Uses a fresh canvas for each call, so the result holds one drawing. The flags true and false ask
// for the line without its knobs.
std::vector<std::string> DrawConnector(const gfx::Rect& rect, const CConnectorShape& shape, int32_t style = 1) {
    testing::TraceCanvas canvas;
    CConnectorLineDrawer drawer(rect, shape, Pen(style), CLineEndKnob{});
    drawer.Draw(canvas, true, false);
    return Drawn(canvas);
}

TEST(ConnectorLineTest, ElbowRadiusIsHalfTheSpanUpTo200AndAnOddSpanLeavesOneUnit) {
    struct Case {
        // In each case bottom is twice cornerY, so the corner point splits the height into two
        // equal spans and both bends get the same radius. For 301 the radius is 301 / 2 = 150; two
        // quarters cover 300 and the remaining unit is drawn as the line from 150 to 151.
        int32_t cornerY, bottom;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        // Spans of 400: the radius is 200 and no straight part is left.
        {400, 800,
         {"ruledrect 0,0,200,200", "ruledrect -200,200,0,400", "ruledrect -200,400,0,600",
          "ruledrect 1000,600,1200,800"}},
        // Spans of 401: radius 200 and a straight part one unit long.
        {401, 802,
         {"ruledrect 0,0,200,200", "ruledrect -200,201,0,401", "extpen line 0,200 0,201", "ruledrect -200,401,0,601",
          "ruledrect 1000,602,1200,802", "extpen line 0,601 1000,602"}},
        // Long spans: the radius stays 200.
        {1000, 2000,
         {"ruledrect 0,0,200,200", "ruledrect -200,800,0,1000", "extpen line 0,200 0,800",
          "ruledrect -200,1000,0,1200", "ruledrect 1000,1800,1200,2000", "extpen line 0,1200 1000,1800"}},
        // Short even and odd spans: half the span.
        {300, 600,
         {"ruledrect 0,0,150,150", "ruledrect -150,150,0,300", "ruledrect -150,300,0,450",
          "ruledrect 1000,450,1150,600"}},
        {301, 602,
         {"ruledrect 0,0,150,150", "ruledrect -150,151,0,301", "extpen line 0,150 0,151", "ruledrect -150,301,0,451",
          "ruledrect 1000,452,1150,602", "extpen line 0,451 1000,452"}},
    };
    for (const Case& c : cases) {
        // The corner point must lie strictly inside the rectangle, here at x 500 of 1000; on an
        // edge the connector would take its straight form and draw no quarters.
        const auto shape = CConnectorShape::Make(2, 0, false, gfx::Point{500, c.cornerY});
        EXPECT_EQ(DrawConnector(gfx::Rect{0, 0, 1000, c.bottom}, shape), c.drawn) << c.cornerY;
    }
}

// Checks the full trace line, pens included, which the geometry filter would cut away. Without a
// corner point the bend lies at the centre, y 400 of 800, so the span of 400 gives the first
// quarter its radius of 200.
TEST(ConnectorLineTest, QuartersRoundTheirNamedCornerInTheCornerPen) {
    testing::TraceCanvas canvas;
    // Style 14 draws as kind 14; its corner pen takes the canvas line style 7.
    CConnectorLineDrawer drawer(gfx::Rect{0, 0, 1000, 800}, CConnectorShape::Make(1, 0, false, {}), Pen(14),
                                CLineEndKnob{});
    drawer.Draw(canvas, true, false);
    std::string first;
    for (const std::string& line : canvas.Lines())
        if (line.rfind("ruledrect", 0) == 0 && first.empty()) first = line;
    // Side D (left) in the line pen, corner D-A joined 18 on both sides; width 160 x 6 / 16.
    EXPECT_EQ(first,
              "ruledrect 0,0,200,200 kind=0 pens=0/0/000000/18/0 0/0/000000/0/0 0/0/000000/0/0 14/60/112233/0/18");
}

// The straight form is one ruled rectangle, stretched on one side by the rectangle's other
// dimension. Direction 0 adds the height to the right edge (400 + 200 = 600), 1 adds the width to
// the bottom (300 + 300 = 600), 2 moves the left edge out by the height (100 - 200 = -100) and 3
// moves the top up by the width (100 - 300 = -200).
TEST(ConnectorLineTest, StraightFormsAndBentOnesWithTheCornerOnTheEdge) {
    const gfx::Rect r{100, 100, 400, 300};  // 300 wide, 200 high
    struct Case {
        int32_t subType, direction;
        bool vertical;
        gfx::Point corner;
        const char* drawn;
    };
    // The step for vertical writing wraps around, so direction 3 becomes 0. In the bent rows the
    // corner lies on the top or bottom edge for directions 0 and 2 and on the right or left edge
    // for 1 and 3; the expected rectangles equal those of sub-type 0.
    const Case cases[] = {
        {0, 0, false, {}, "ruledrect 100,100,600,300"},
        {0, 1, false, {}, "ruledrect 100,100,400,600"},
        {0, 2, false, {}, "ruledrect -100,100,400,300"},
        {0, 3, false, {}, "ruledrect 100,-200,400,300"},
        // Vertical writing turns the direction one step.
        {0, 3, true, {}, "ruledrect 100,100,600,300"},
        // A corner point on the edge draws the straight form.
        {2, 0, false, {250, 100}, "ruledrect 100,100,600,300"},
        {2, 2, false, {250, 300}, "ruledrect -100,100,400,300"},
        {2, 1, false, {400, 200}, "ruledrect 100,100,400,600"},
        {2, 3, false, {100, 200}, "ruledrect 100,-200,400,300"},
    };
    for (const Case& c : cases) {
        const auto drawn = DrawConnector(r, CConnectorShape::Make(c.subType, c.direction, c.vertical, c.corner));
        // Comparing with a list of one entry also proves that no quarter or straight part is drawn
        // besides the rectangle.
        EXPECT_EQ(drawn, std::vector<std::string>{c.drawn}) << c.subType << "/" << c.direction;
    }
    // A damaged direction draws nothing.
    EXPECT_TRUE(DrawConnector(r, CConnectorShape::Make(0, 9, true, {})).empty());
}

TEST(ConnectorLineTest, BentWithoutCornerPointBendsAtTheCentre) {
    // Orientation 1: horizontal halves through the centre x 250 (spans of 250, no straight part);
    // orientation 3 draws the same halves, the second kind first.
    const gfx::Rect r{0, 0, 500, 300};
    // Each half is 250 wide, below the 400 at which the radius stops growing, so its quarters are
    // 250 / 2 = 125 wide and meet at x 125 and 375.
    const std::vector<std::string> one = {"ruledrect 0,0,125,125", "ruledrect 125,-125,250,0",
                                          "ruledrect 250,-125,375,0", "ruledrect 375,300,500,425"};
    EXPECT_EQ(DrawConnector(r, CConnectorShape::Make(1, 1, false, {})), one);
    const std::vector<std::string> three = {one[2], one[3], one[0], one[1]};
    EXPECT_EQ(DrawConnector(r, CConnectorShape::Make(1, 3, false, {})), three);
}

// The sides differ in length, 1000 and 500, so a swap of x and y would show in the end points.
std::vector<std::string> DrawDiagonal(int32_t direction, bool vertical, const CArrowHeads& arrows, int32_t style = 1) {
    testing::TraceCanvas canvas;
    CDiagonalLineDrawer drawer(gfx::Rect{0, 0, 1000, 500}, direction, vertical, arrows, Pen(style), CLineEndKnob{});
    drawer.Draw(canvas, true, false);
    return Drawn(canvas);
}

// Directions 0 to 3 name the starting corner clockwise from the top left, and the line runs to the
// opposite corner. Vertical writing moves the start one corner on, so 0 starts at the top right
// and 3 wraps back to the top left. A direction outside this range draws nothing.
TEST(DiagonalLineTest, OneLineWithoutArrowsEndsByOrientation) {
    struct Case {
        int32_t direction;
        bool vertical;
        const char* line;
    };
    const Case cases[] = {
        {0, false, "extpen line 0,0 1000,500"},   {1, false, "extpen line 1000,0 0,500"},
        {2, false, "extpen line 1000,500 0,0"},   {3, false, "extpen line 0,500 1000,0"},
        {0, true, "extpen line 1000,0 0,500"},    {3, true, "extpen line 0,0 1000,500"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawDiagonal(c.direction, c.vertical, CArrowHeads{}), std::vector<std::string>{c.line}) << c.direction;
    EXPECT_TRUE(DrawDiagonal(4, false, CArrowHeads{}).empty());
}

TEST(DiagonalLineTest, ArrowsOfHalfTheCharacterHeightWithTheArrowPen) {
    CViewSettings settings;
    settings.Current().diagonalArrowAngle = 450;
    // The computed length depends on this default: -1 stands for half the character height, 300 /
    // 2 = 150. A changed default would make the numbers below meaningless, so the test stops here.
    ASSERT_EQ(settings.Current().diagonalArrowLength, -1);
    const CArrowHeads arrows = CArrowHeads::Make(1, 2, settings.Current(), 300);
    EXPECT_EQ(arrows.length, 150);
    testing::TraceCanvas canvas;
    // The rectangle has no height, so the line is level and the arrow's two wings mirror each
    // other. The angle counts tenths of a degree: at 45 degrees a wing of 150 reaches 150 x 0.7071
    // = 106 along and across the line, which puts the far arrow's wings at x 1000 - 106 = 894.
    CDiagonalLineDrawer drawer(gfx::Rect{0, 0, 1000, 0}, 0, false, arrows, Pen(15), CLineEndKnob{});
    drawer.Draw(canvas, true, false);
    std::vector<std::string> curves;
    for (const std::string& line : canvas.Lines())
        if (line.rfind("extpen curves", 0) == 0) curves.push_back(line);
    // Light style 15: canvas style 3, colour mixed 60 with the background, width 160 x 4 / 3 x 3 / 16.
    const std::vector<std::string> expected = {
        "extpen curves mode=0 106,106 0,0 106,-106 pen=3/39/a0a7ad/17/17",
        "extpen curves mode=0 894,-106 1000,0 894,106 pen=3/39/a0a7ad/17/17",
    };
    EXPECT_EQ(curves, expected);
    // A set length is taken as it is.
    settings.Current().diagonalArrowLength = 80;
    EXPECT_EQ(CArrowHeads::Make(1, 0, settings.Current(), 300).length, 80);
}

TEST(ObjectLinePenTest, StylesColoursAndWidths) {
    // Indexed by style code. Codes outside 0 to 15 fall back to canvas style 0, as the two checks
    // after the loop show.
    const int32_t styles[16] = {0, 1, 2, 3, 1, 2, 3, 7, 1, 2, 1, 2, 1, 2, 7, 3};
    for (int32_t code = 0; code < 16; ++code) EXPECT_EQ(Pen(code).GetCanvasLineStyle(), styles[code]) << code;
    EXPECT_EQ(Pen(16).GetCanvasLineStyle(), 0);
    EXPECT_EQ(Pen(-1).GetCanvasLineStyle(), 0);

    testing::TraceCanvas screen;
    plat::VirtualPrinter printer("/nonexistent/out.pdf");
    CPrnCanvas paper(printer);
    // Style 15 is lightened by mixing on the screen but keeps its full colour on paper; style 14
    // is not mixed even on the screen. Its width grows by a third, 160 x 4 / 3 = 213 after
    // rounding down.
    EXPECT_EQ(Pen(15).GetDrawColor(screen), gfx::MixColours(kInk, 0xFFFFFF, 60));
    EXPECT_EQ(Pen(15).GetDrawColor(paper), kInk);
    EXPECT_EQ(Pen(14).GetDrawColor(screen), kInk);
    EXPECT_EQ(Pen(15).GetDrawWidth(), 213);
    EXPECT_EQ(Pen(1).GetDrawWidth(), 160);

    CViewSettings settings;
    settings.Current().charColorType = 0;
    settings.Current().charColor = 0x0000FF;
    const CObjectLinePen own = CObjectLinePen::ForRuledObject(5, 0x00FF00, 40, settings);
    EXPECT_EQ(own.styleCode, 5);
    EXPECT_EQ(own.color, 0x00FF00u);
    EXPECT_EQ(own.width, 40);
    // Both calls pass style 5, so this flag alone turns the style into 1. The colour goes in as 0
    // and comes out as the character colour, while the first call kept its own green.
    settings.Current().markFlags |= 0x4000;
    const CObjectLinePen plain = CObjectLinePen::ForRuledObject(5, 0, 40, settings);
    EXPECT_EQ(plain.styleCode, 1);
    EXPECT_EQ(plain.color, 0x0000FFu);
}

TEST(ObjectLineDrawerTest, KnobsAndHiddenDrawing) {
    testing::TraceCanvas canvas;
    // Knobs are centred on the line's end points: a size of 20 by 10 around (100, 100) gives 90,95
    // to 110,105. The flags false and true of the Draw call ask for the knobs without the line.
    CDiagonalLineDrawer drawer(gfx::Rect{100, 100, 200, 150}, 0, false, CArrowHeads{}, Pen(),
                               CLineEndKnob{0xFF00FF, 20, 10});
    drawer.Draw(canvas, false, true);
    std::vector<std::string> boxes;
    for (const std::string& line : canvas.Lines())
        if (line.rfind("rectangle", 0) == 0) boxes.push_back(line);
    const std::vector<std::string> expected = {
        "rectangle 90,95,110,105 rop=cc pen=ff00ff/1 brush=ff00ff",
        "rectangle 190,145,210,155 rop=cc pen=ff00ff/1 brush=ff00ff",
    };
    EXPECT_EQ(boxes, expected);
    EXPECT_TRUE(Drawn(canvas).empty());

    testing::TraceCanvas hidden;
    // Hidden drawing repeats the line in white with the usual width, 160 / 16 = 10. The pen colour
    // changes for that call, so the check on the drawer's pen guards later draws with the same
    // drawer.
    drawer.DrawHidden(hidden, true, false);
    bool white = false;
    for (const std::string& line : hidden.Lines()) white = white || line.find("pen=1/10/ffffff") != std::string::npos;
    EXPECT_TRUE(white);
    EXPECT_EQ(drawer.pen.color, kInk);  // restored
}

TEST(ObjectLineBoundsTest, ExtremeRectanglesAndArrowLengthsDrawWithoutOverflow) {
    // Rectangles and settings from a damaged document: coordinates at the ends of the 32-bit
    // range and arrows as long as a word can say. Each draws (clipped far away) and ends.
    const gfx::Rect wide{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    for (const int32_t subType : {0, 1}) {
        for (int32_t direction = 0; direction < 4; ++direction) {
            EXPECT_FALSE(DrawConnector(wide, CConnectorShape::Make(subType, direction, false, {})).empty());
        }
    }
    // The corner point lies one unit above the bottom, which pairs a span of nearly the whole
    // range with a span of 1.
    EXPECT_FALSE(DrawConnector(wide, CConnectorShape::Make(2, 0, false, {0, INT32_MAX - 1})).empty());
    CArrowHeads arrows;
    arrows.startArrow = arrows.endArrow = 1;
    arrows.length = INT32_MAX;
    for (int32_t direction = 0; direction < 4; ++direction) {
        testing::TraceCanvas canvas;
        // This 10 by 10 rectangle sits in the top right corner of the coordinate range, so an
        // arrow wing or half a knob added to the right or taken from the top would leave 32 bits.
        CDiagonalLineDrawer drawer(gfx::Rect{INT32_MAX - 10, INT32_MIN, INT32_MAX, INT32_MIN + 10}, direction, false,
                                   arrows, Pen(), CLineEndKnob{0xFF00FF, INT32_MAX, INT32_MAX});
        drawer.Draw(canvas, true, true);
        EXPECT_FALSE(Drawn(canvas).empty());
    }
}

}  // namespace
}  // namespace vlk
