// The layout-grid painters drawing onto a trace canvas in pixel mapping (one logical unit a
// pixel): where the main and minor lines, crosses, dots and manuscript cells land, and what is
// left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <span>
#include <tuple>
#include <string>
#include <vector>

#include "control/view/canvas/bmp_canvas.h"
#include "control/view/canvas/prn_canvas.h"
#include "control/view/grid/grid_line_painters.h"
#include "control/view/grid/grid_painter.h"
#include "control/view/panes/view_settings_blocks.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/print/virtual_printer.h"
#include "tests/control/view/canvas/trace_canvas.h"
#include "tests/support/temp_folder.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;

// One traced shape: its kind, its first two points (or its box) and its pen width and colour.
struct Traced {
    std::string kind;
    int32_t a = 0, b = 0, c = 0, d = 0;
    // Stays -1 when the line names no pen, so such a shape matches none of the widths the tests
    // ask for.
    int32_t penWidth = -1;
    uint32_t penColour = 0;
};

// Turns the canvas's text lines into shapes, in the order they were drawn. Lines in neither of the
// two coordinate forms are left out.
std::vector<Traced> Parse(const std::vector<std::string>& lines) {
    std::vector<Traced> shapes;
    for (const std::string& line : lines) {
        Traced shape;
        // Sixteen bytes hold the fifteen characters the %15s below allows, and the closing zero.
        char kind[16] = {};
        // The first form separates two points by a space, the second lists a box with commas
        // throughout. Three conversions are enough for the first, so a shape with a single point
        // passes with c and d left at 0.
        if (std::sscanf(line.c_str(), "%15s %d,%d %d,%d", kind, &shape.a, &shape.b, &shape.c, &shape.d) < 3 &&
            std::sscanf(line.c_str(), "%15s %d,%d,%d,%d", kind, &shape.a, &shape.b, &shape.c, &shape.d) < 5) {
            continue;
        }
        // A box also passes the first form: "rectangle 1,2,3,4" converts the kind, 1 and 2, then
        // stops at the comma with c and d still 0. It is read again here with commas to get all
        // four values.
        if (std::string(kind) == "rectangle") {
            std::sscanf(line.c_str(), "%15s %d,%d,%d,%d", kind, &shape.a, &shape.b, &shape.c, &shape.d);
        }
        shape.kind = kind;
        // The colour is hexadecimal and the width decimal, so " pen=ff00/75" gives 0x00FF00 and
        // 75.
        const size_t pen = line.find(" pen=");
        if (pen != std::string::npos) std::sscanf(line.c_str() + pen, " pen=%x/%d", &shape.penColour, &shape.penWidth);
        shapes.push_back(shape);
    }
    return shapes;
}

struct Drawing {
    std::vector<Traced> shapes;
    std::vector<Traced> Of(const std::string& kind) const {
        std::vector<Traced> out;
        std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(out), [&](const Traced& s) { return s.kind == kind; });
        return out;
    }
    // The x of the vertical lines and the y of the horizontal ones, by pen width.
    std::vector<int32_t> VerticalAt(int32_t penWidth) const {
        // Positions keep the drawing order and repeats. A comparison with Every therefore also
        // fails when a line is drawn twice or out of ascending order.
        std::vector<int32_t> at;
        for (const Traced& s : Of("line")) {
            // Unequal y values keep out strokes of no length, which would otherwise count as
            // vertical and horizontal at once.
            if (s.a == s.c && s.b != s.d && s.penWidth == penWidth) at.push_back(s.a);
        }
        return at;
    }
    std::vector<int32_t> HorizontalAt(int32_t penWidth) const {
        std::vector<int32_t> at;
        for (const Traced& s : Of("line")) {
            if (s.b == s.d && s.a != s.c && s.penWidth == penWidth) at.push_back(s.b);
        }
        return at;
    }
};

// The common starting point of the tests: the intervals keep their defaults, and divisions of 1
// mean no minor lines until a test asks for them.
CGridSettings Grid(int32_t pattern) {
    CGridSettings grid;
    grid.pattern = pattern;
    grid.display = 1;
    grid.lineStyle = 3;  // main lines 75 wide, told apart from the minor ones
    grid.color = 0x00FF00;
    grid.hSnapDivide = 1;
    grid.vSnapDivide = 1;
    return grid;
}

// Runs one painter over a fresh canvas and returns what it traced. Shapes beyond the canvas's 2000
// by 2000 are traced as well, so the tests can expect lines up to 10000. When no painter is
// created, the expectation fails and the drawing comes back empty instead of the test crashing.
Drawing Draw(const CGridSettings& grid, const gfx::Rect& paper, const gfx::Rect& body, const gfx::Rect& update,
             const CGridTextArea& area = {}, const CGridPageFrame& page = {}, bool hundredthMm = false) {
    TraceCanvas canvas({2000, 2000});
    EXPECT_EQ(canvas.SetMapping(hundredthMm ? kMappingHundredthMm : kMappingPixel), 1);
    const std::unique_ptr<CGridPainter> painter = CGridPainter::Create(grid, area, page);
    EXPECT_NE(painter, nullptr);
    if (painter != nullptr) painter->DrawInRect(canvas, paper, body, update);
    return Drawing{Parse(canvas.Lines())};
}

// Both ends count: Every(0, 6000, 2000) is 0, 2000, 4000, 6000. The step must be positive, or the
// loop does not end.
std::vector<int32_t> Every(int32_t from, int32_t to, int32_t step) {
    std::vector<int32_t> at;
    for (int32_t v = from; v <= to; v += step) at.push_back(v);
    return at;
}

constexpr gfx::Rect kPaper{0, 0, 10000, 6000};

TEST(GridPainters, StepsOfZeroAreDrawnAs2000) {
    struct Case {
        int32_t h, v;
    };
    // One step of zero or less resets both axes: with 0 and 5000, the rows are 2000 apart too and
    // not 5000.
    for (const Case c : {Case{0, 5000}, Case{3000, 0}, Case{0, 0}, Case{-5, 700}}) {
        CGridSettings grid = Grid(grid_pattern::kLines);
        grid.hInterval = c.h;
        grid.vInterval = c.v;
        const Drawing drawn = Draw(grid, kPaper, kPaper, kPaper);
        EXPECT_EQ(drawn.VerticalAt(75), Every(0, 10000, 2000)) << c.h << " " << c.v;
        EXPECT_EQ(drawn.HorizontalAt(75), Every(0, 6000, 2000)) << c.h << " " << c.v;
    }
    CGridPainter* none = nullptr;
    // The patterns run from 0 to 4; for 5 the factory returns null.
    EXPECT_EQ(none, CGridPainter::Create(Grid(5), {}, {}).get());
}

TEST(GridPainters, LineGridDrawsMinorLinesOnlyAlongDividedAxes) {
    struct Case {
        int32_t hDivide, vDivide;
        std::vector<int32_t> minorX, minorY;
    };
    // A step of 2000 divided by four gives 500. The multiples of 2000 are missing because the main
    // lines stand there.
    const std::vector<int32_t> quarters{500, 1000, 1500, 2500, 3000, 3500};
    // The horizontal division splits the distance between vertical lines, the vertical one that
    // between horizontal lines. A division of 0 behaves like 1 and adds no lines.
    const Case cases[] = {
        {1, 4, {}, quarters},
        {4, 1, quarters, {}},
        {1, 1, {}, {}},
        {2, 0, {1000, 3000}, {}},
    };
    const gfx::Rect rect{0, 0, 4000, 4000};
    for (const Case& c : cases) {
        CGridSettings grid = Grid(grid_pattern::kLines);
        grid.hSnapDivide = c.hDivide;
        grid.vSnapDivide = c.vDivide;
        const Drawing drawn = Draw(grid, rect, rect, rect);
        EXPECT_EQ(drawn.VerticalAt(75), Every(0, 4000, 2000));
        EXPECT_EQ(drawn.VerticalAt(1), c.minorX) << c.hDivide;
        EXPECT_EQ(drawn.HorizontalAt(1), c.minorY) << c.vDivide;
    }
}

TEST(GridPainters, LineWidthsFollowTheStyleCode) {
    struct Case {
        int32_t style, width;
    };
    // Codes 0 to 4 stand for fixed widths. A larger code is itself the width, as 33 shows, up to
    // the painter's widest line; a negative one gives 1.
    for (const Case c : {Case{0, 1}, Case{1, 10}, Case{2, 20}, Case{3, 75}, Case{4, 150}, Case{33, 33}, Case{-7, 1},
                         Case{1 << 30, CGridLinePainter::kWidestGridLine}}) {
        CGridSettings grid = Grid(grid_pattern::kLines);
        grid.lineStyle = c.style;
        const Drawing drawn = Draw(grid, {0, 0, 2000, 2000}, {0, 0, 2000, 2000}, {0, 0, 2000, 2000});
        // Without this check an empty drawing would pass, as the loop below would have nothing to
        // compare.
        ASSERT_FALSE(drawn.Of("line").empty());
        for (const Traced& line : drawn.Of("line")) EXPECT_EQ(line.penWidth, c.width) << c.style;
    }
}

TEST(GridPainters, VerticalWritingExchangesTheAxesAndAnchorsAtTheRightEdge) {
    CGridSettings grid = Grid(grid_pattern::kLines);
    grid.hInterval = 3000;
    grid.vInterval = 2000;
    grid.hSnapDivide = 3;
    grid.vSnapDivide = 1;
    grid.isAdjustMargin = 1;
    CGridTextArea area;
    area.present = true;
    area.vertical = true;
    const gfx::Rect paper{0, 0, 10000, 10000};
    // Neither the right edge at 8500 nor the top at 1000 is a multiple of its step, so lines
    // counted from the paper's corner would land elsewhere. From 8500, five steps of 2000 to the
    // left reach -1500, the first column beyond the paper.
    const gfx::Rect body{1000, 1000, 8500, 9000};
    const Drawing drawn = Draw(grid, paper, body, paper, area);
    // Columns two thousand apart counted from the body's right edge, rows three thousand apart
    // from its top; the division of three falls on the rows.
    EXPECT_EQ(drawn.VerticalAt(75), Every(-1500, 10500, 2000));
    // The rows start one step above the body's top, 1000 - 3000 = -2000, and cover the paper down
    // to 10000.
    EXPECT_EQ(drawn.HorizontalAt(75), Every(-2000, 10000, 3000));
    EXPECT_TRUE(drawn.VerticalAt(1).empty());
    // Five rows leave four gaps, and a division by three puts two minor lines in each: 4 * 2 = 8.
    EXPECT_EQ(drawn.HorizontalAt(1).size(), 8u);
}

TEST(GridPainters, CrossArmsGrowWithTheLineStyle) {
    struct Case {
        int32_t style, arm;
    };
    // Style 9 has no arm length of its own and gets 0, which still leaves a stroke one unit long.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 5}, Case{4, 7}, Case{9, 0}}) {
        CGridSettings grid = Grid(grid_pattern::kCrosses);
        grid.lineStyle = c.style;
        const Drawing drawn = Draw(grid, {0, 0, 4000, 4000}, {}, {1000, 1000, 3000, 3000});
        // The update covers only 1000 to 3000, but the crosses of the steps just around it are
        // drawn too: three by three crossings with two strokes each.
        EXPECT_EQ(drawn.Of("line").size(), 2u * 9u) << c.style;  // x and y in 0, 2000, 4000
        bool found = false;
        for (const Traced& s : drawn.Of("line")) {
            // The stroke's end is one past the arm, so style 3 with its arm of 5 runs from 1995 to
            // 2006.
            if (s.b == 2000 && s.d == 2000 && s.a == 2000 - c.arm && s.c == 2000 + c.arm + 1) found = true;
        }
        EXPECT_TRUE(found) << c.style;
    }
}

TEST(GridPainters, DotsMarkTheIntersectionsAndWhereMinorMeetsMain) {
    for (const int32_t pattern : {grid_pattern::kPoints, grid_pattern::kCrosses}) {
        CGridSettings grid = Grid(pattern);
        grid.hSnapDivide = 2;
        grid.vSnapDivide = 2;
        const gfx::Rect rect{0, 0, 2000, 2000};
        std::vector<std::pair<int32_t, int32_t>> dots;
        for (const Traced& s : Draw(grid, rect, rect, rect).Of("point")) dots.emplace_back(s.a, s.b);
        // Sorted because only the set of dots matters here, not the order of drawing.
        std::sort(dots.begin(), dots.end());
        // With a step of 2000 halved, the minor lines lie at 1000. Dots fall where a minor line
        // meets a main one; the centre (1000, 1000), where two minor lines meet, gets none.
        std::vector<std::pair<int32_t, int32_t>> expected{{0, 1000}, {1000, 0}, {1000, 2000}, {2000, 1000}};
        // The point pattern also dots the main crossings. In the cross pattern the crosses stand
        // there, and those are traced as lines.
        if (pattern == grid_pattern::kPoints) {
            for (const auto corner : {std::pair{0, 0}, std::pair{0, 2000}, std::pair{2000, 0}, std::pair{2000, 2000}}) {
                expected.push_back(corner);
            }
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dots, expected) << pattern;
    }
}

TEST(GridPainters, NothingIsDrawnOutsideThePaperOrTheUpdate) {
    for (const int32_t pattern : {0, 1, 2, 3, 4}) {
        // The update begins at x = 5000, past the paper's right edge at 4000, so the two share no
        // area.
        const Drawing drawn = Draw(Grid(pattern), {0, 0, 4000, 4000}, {500, 500, 3500, 3500}, {5000, 0, 8000, 4000});
        EXPECT_TRUE(drawn.shapes.empty()) << pattern;
    }
}

TEST(GridPainters, StepsFinerThanAMillimetreOrAPixelAreNotDrawnFiner) {
    CGridSettings grid = Grid(grid_pattern::kPoints);
    grid.hInterval = 1;
    grid.vInterval = 1;
    grid.hSnapDivide = 8;
    grid.vSnapDivide = 8;
    const gfx::Rect rect{0, 0, 3000, 3000};
    // This canvas serves only to measure how many logical units one pixel takes in the mapping
    // that Draw uses below.
    TraceCanvas probe;
    ASSERT_EQ(probe.SetMapping(kMappingHundredthMm), 1);
    gfx::Size pixel;
    ASSERT_EQ(probe.DeviceToLogicalSize({1, 1}, pixel), 1);
    // The requested step of 1 must be finer than a pixel, or the test would not show that steps
    // are widened.
    ASSERT_GT(pixel.width, 1);
    // The finest step allowed is the larger of a pixel and 100 units, a millimetre; the 2 leaves
    // room for marks at both ends. With a pixel of less than 100 units this makes 3000 / 100 + 2 =
    // 32, so at most 1024 dots.
    const size_t across = static_cast<size_t>(rect.Width() / std::max(pixel.width, 100) + 2);
    const Drawing drawn = Draw(grid, rect, rect, rect, {}, {}, true);
    EXPECT_FALSE(drawn.Of("point").empty());
    EXPECT_LE(drawn.Of("point").size(), across * across);
}

TEST(GridPainters, SettingsFromADamagedDocumentDrawABoundedGrid) {
    // Every pattern with extreme steps, divisions, styles and cell factors, over a page of a
    // hundredth-millimetre canvas: no crash, no endless loop, at most a mark every millimetre.
    constexpr int32_t kExtremes[] = {INT32_MIN, -1, 0, 1, 3, INT32_MAX};
    const gfx::Rect page{0, 0, 6000, 5000};
    // (60 + 3) * (50 + 3) * 4 = 13356: a mark every millimetre with some room at the edges, times
    // four for patterns that draw several shapes at one place.
    const size_t bound = static_cast<size_t>((6000 / 100 + 3) * (5000 / 100 + 3)) * 4;
    for (const int32_t pattern : {0, 1, 2, 3, 4}) {
        for (const int32_t value : kExtremes) {
            CGridSettings grid = Grid(pattern);
            // Unit 3 makes the steps count in characters and lines, taken from the lc fields and
            // the area's pitches. One of the values goes that way, the others use the plain
            // intervals.
            grid.unit = value == 3 ? 3 : 0;
            grid.lineStyle = value;
            grid.hInterval = grid.vInterval = value;
            grid.lcHInterval = grid.lcVInterval = value;
            grid.hSnapDivide = grid.vSnapDivide = grid.lcHSnapDivide = grid.lcVSnapDivide = value;
            // The low bits of the value vary the two switches: odd values turn the margin
            // adjustment on, and those with bit 1 set (-1, 3 and INT32_MAX) make the text
            // vertical.
            grid.isAdjustMargin = value & 1;
            CGridTextArea area;
            area.present = true;
            area.vertical = (value & 2) != 0;
            area.charPitch = area.linePitch = area.baseCharSize = value;
            area.usedWidth = value;
            area.restWidth = value;
            const Drawing drawn = Draw(grid, page, {1000, 1000, 5000, 4000}, page, area, {}, true);
            EXPECT_LE(drawn.shapes.size(), bound) << pattern << " " << value;
        }
    }
}

// The cells of a horizontal text area: steps of one character pitch (two half pitches of 50)
// and one line pitch (120), cells as high and wide as the base size (100).
CGridTextArea HorizontalArea(int32_t used, int32_t rest) {
    CGridTextArea area;
    area.present = true;
    area.charPitch = 50;
    area.linePitch = 120;
    area.baseCharSize = 100;
    area.usedWidth = used;
    area.restWidth = rest;
    return area;
}

// With unit 3 the lc intervals multiply the area's pitches: 2 * 50 = 100 across and 1 * 120 down
// for HorizontalArea.
CGridSettings ManuscriptGrid(int32_t pattern) {
    CGridSettings grid = Grid(pattern);
    grid.unit = 3;
    grid.lcHInterval = 2;
    grid.lcVInterval = 1;
    grid.isAdjustMargin = 1;
    return grid;
}

// The grid drawn on a white bitmap in pixel mapping; whether each point took the grid colour.
std::vector<bool> GridColoured(const CGridSettings& grid, const CGridTextArea& area, const gfx::Rect& body,
                               const std::vector<gfx::Point>& points) {
    CBmpCanvas canvas;
    gfx::PixelSurface* bitmap = nullptr;
    EXPECT_EQ(canvas.OpenBitmap(bitmap, {0, 0, 1200, 500}, 24), 1);
    EXPECT_EQ(canvas.SetMapping(kMappingPixel), 1);
    std::vector<bool> coloured;
    // The empty result stops the caller at its size check, before it indexes the answers.
    if (bitmap == nullptr) return coloured;
    // A known background, so that a point has the grid colour only if the painter drew it.
    bitmap->FillRect({0, 0, 1200, 500}, gfx::kWhite);
    const std::unique_ptr<CGridPainter> painter = CGridPainter::Create(grid, area, {});
    // The body is passed as the paper too, so only the body limits the cells.
    painter->DrawInRect(canvas, body, body, {0, 0, 1200, 500});
    // Finishes pending drawing before the pixels are read back.
    bitmap->Flush();
    for (const gfx::Point p : points) coloured.push_back(bitmap->ColourAt(p) == grid.color);
    return coloured;
}

TEST(GridPainters, ManuscriptCellsCoverWholeLinesAndSpreadOverTheRest) {
    const gfx::Rect body{0, 0, 1000, 400};
    struct Case {
        gfx::Point at;
        bool coloured;
    };
    // Whole lines: rows at 0, 120 and 240; the fourth (360) passes the body's 400 with its 100.
    const Case whole[] = {
        {{50, 0}, true},   {{50, 99}, true},   {{50, 110}, false}, {{50, 120}, true}, {{50, 240}, true},
        {{50, 339}, true}, {{50, 360}, false}, {{50, 50}, false},  {{0, 50}, true},   {{99, 50}, true},
        {{100, 50}, true}, {{150, 50}, false},
    };
    // Characters using 900 of the 1000: the columns spread by a ninth (400 to 444).
    const Case spread[] = {{{444, 50}, true}, {{400, 50}, false}, {{432, 50}, true}, {{433, 50}, false}};
    // A rest of 1 is too small to move a column, so the cells stay 100 apart. A rest of 100 adds
    // 100 / 9 = 11 to each step: column 4 starts at 4 * 111 = 444, while column 3 covers 333 to
    // 432 and leaves 433 in the gap.
    for (const auto& [cases, used, rest] : {std::tuple{std::span<const Case>(whole), 1000, 1},
                                           std::tuple{std::span<const Case>(spread), 900, 100}}) {
        std::vector<gfx::Point> points;
        for (const Case& c : cases) points.push_back(c.at);
        const std::vector<bool> coloured =
            GridColoured(ManuscriptGrid(grid_pattern::kManuscript), HorizontalArea(used, rest), body, points);
        // Guards the indexing below when the bitmap could not be opened.
        ASSERT_EQ(coloured.size(), cases.size());
        for (size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(coloured[i], cases[i].coloured) << cases[i].at.x << "," << cases[i].at.y << " used " << used;
        }
    }
}

TEST(GridPainters, FramedManuscriptMarksTheBindingSideOnlyOnATwoPagePaper) {
    CGridTextArea area = HorizontalArea(0, 0);
    area.vertical = true;
    const gfx::Rect paper{0, 0, 10000, 10000};
    const gfx::Rect body{3000, 1000, 9000, 9000};  // nearer the right edge: the binding on the left
    // Differs from the grid's green, so the strokes of the frame can be told from those of the
    // cells.
    constexpr uint32_t kFrameColour = 0x0000FF;
    for (const int32_t pages : {1, 2}) {
        CGridPageFrame page;
        page.framePen = CRirPen{0, 0, kFrameColour, false};
        page.paperPageCount = pages;
        const Drawing drawn = Draw(ManuscriptGrid(grid_pattern::kFramedManuscript), paper, body, paper, area, page);
        std::vector<Traced> frameLines;
        size_t frames = 0;
        for (const Traced& s : drawn.shapes) {
            if (s.penColour != kFrameColour) continue;
            // Only the frame's own box is counted here; its binding marks are lines and are
            // gathered apart.
            if (s.kind == "rectangle") ++frames;
            if (s.kind == "line") frameLines.push_back(s);
        }
        EXPECT_EQ(frames, 1u) << pages;
        // The frame is drawn in both cases, the pair of binding marks only when the paper holds
        // two pages.
        EXPECT_EQ(frameLines.size(), pages == 2 ? 2u : 0u);
        for (const Traced& mark : frameLines) {
            EXPECT_EQ(mark.b, mark.d);
            EXPECT_LT(mark.c, mark.a) << "the marks point away from the frame's left side";
        }
        // The cells have to be drawn as well, not the frame alone.
        EXPECT_FALSE(drawn.VerticalAt(1).empty());
    }
}

// A canvas that keeps the kinds of the clips popped from it.
template <class Canvas>
class ClipKindsKept : public Canvas {
public:
    using Canvas::Canvas;
    // Notes the kind and passes the call on, so the canvas's own clip stack stays balanced.
    int32_t PopClip(int32_t kind) override {
        kinds.push_back(kind);
        return Canvas::PopClip(kind);
    }
    std::vector<int32_t> kinds;
};

TEST(GridPainters, APrinterIsClippedOnTheContextLayerAloneTheScreenOnBoth) {
    // Declared before the printer and so destroyed after it: the folder has to outlast the file
    // printed into it.
    const test_support::TempFolder folder("grid-layers");
    plat::VirtualPrinter printer(folder.Path() / "grid.pdf");
    ClipKindsKept<CPrnCanvas> paper(printer);
    // 210 by 297 millimetres, in hundredths. The calls that follow keep an order: open, set the
    // mapping, start the page, draw, end the page.
    paper.SetPaperSize(21000, 29700);
    ASSERT_EQ(paper.Open(nullptr, nullptr), 1);
    ASSERT_EQ(paper.SetMapping(kMappingHundredthMm), 1);
    ASSERT_EQ(paper.StartPage(0, 0), 1);
    ClipKindsKept<TraceCanvas> screen(gfx::Size{2000, 2000});
    ASSERT_EQ(screen.SetMapping(kMappingHundredthMm), 1);
    const gfx::Rect page{0, 0, 10000, 8000};
    const gfx::Rect body{1000, 1000, 9000, 7000};
    for (const int32_t pattern : {0, 1, 2, 3, 4}) {
        CGridSettings grid = ManuscriptGrid(pattern);
        // Cleared for each pattern, so that a painter which never clips cannot pass on the kinds
        // left by the one before.
        for (auto* kinds : {&paper.kinds, &screen.kinds}) kinds->clear();
        for (CRirCanvas* canvas : std::initializer_list<CRirCanvas*>{&paper, &screen}) {
            CGridTextArea area = HorizontalArea(8000, 0);
            // Larger pitches than in HorizontalArea, as the unit is now a hundredth of a
            // millimetre: steps of 2 * 500 = 1000 by 1000, with cells of 800.
            area.charPitch = 500;
            area.linePitch = 1000;
            area.baseCharSize = 800;
            CGridPainter::Create(grid, area, {})->DrawInRect(*canvas, page, body, page);
        }
        // Both canvases must have popped at least one clip, or the loops below would check
        // nothing.
        ASSERT_FALSE(paper.kinds.empty()) << pattern;
        ASSERT_FALSE(screen.kinds.empty()) << pattern;
        for (const int32_t kind : paper.kinds) EXPECT_EQ(kind, kClipContext) << pattern;
        for (const int32_t kind : screen.kinds) EXPECT_EQ(kind, kClipBoth) << pattern;
    }
    ASSERT_EQ(paper.EndPage(true), 1);
}

}  // namespace
}  // namespace vlk::testing
