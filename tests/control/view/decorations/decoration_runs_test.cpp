// How decorations form their runs: merging equal neighbours, butting different ones, the gap
// of the marker lines, spacing items, run rectangles, and the side flags of borders.

#include <gtest/gtest.h>

#include <vector>

#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/decoration.h"
#include "control/view/decorations/line_draw_context.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk::decoration_runs {
namespace {

namespace gfx = plat::gfx;

// Items of 2000 over a base size of 1000: run rectangles do not grow.
constexpr int32_t kSize = 2000;

// Adds items to decorations and looks at the runs they form, mostly without drawing. AddRun keeps
// one pending run that equal neighbours widen; a run that cannot join it moves it to StoredRuns,
// and EndRun moves the last one there, so tests that count underline or marker runs call it first.
// Other tests query single steps directly, such as an item's style or run rectangle, a border's
// pens or a tag's shape. The decorations read the shared context when called, so a test can change
// vertical or thickenCap after building one and see the result follow.
CDecoItem Char(int32_t x, int16_t charType = deco_type::kPlain, uint32_t flags = 0) {
    CDecoItem item;
    item.x = x;
    item.width = kSize;
    item.height = kSize;
    item.charType = charType;
    item.flags = flags;
    return item;
}

class DecorationRuns : public ::testing::Test {
protected:
    DecorationRuns() {
        context.canvas = &canvas;
        context.baseCharSize = 1000;
    }
    testing::TraceCanvas canvas;
    CLineDrawContext context;
};

TEST_F(DecorationRuns, EqualUnderlinesMergeAndAColourChangeButts) {
    CDecoUnderLine line(context);
    const CDecoItem a = Char(0), b = Char(kSize);
    line.AddRun(1, 0xFF, &a);
    line.AddRun(1, 0xFF, &b);
    line.EndRun();
    ASSERT_EQ(line.StoredRuns().size(), 1u);
    EXPECT_EQ(line.StoredRuns()[0].rect, (gfx::Rect{0, 0, 2 * kSize, kSize}));

    CDecoUnderLine changed(context);
    changed.AddRun(1, 0xFF, &a);
    changed.AddRun(1, 0xFF00, &b);
    changed.EndRun();
    ASSERT_EQ(changed.StoredRuns().size(), 2u);
    EXPECT_EQ(changed.StoredRuns()[0].rect.right, changed.StoredRuns()[1].rect.left);
    EXPECT_EQ(changed.StoredRuns()[1].colour, 0xFF00u);
}

TEST_F(DecorationRuns, ButtingStretchesOnlyWithTheButtFlag) {
    // A gap between two characters of different colours: closed by an underline, kept by a
    // marker line, whose butt flag is 0.
    const CDecoItem a = Char(0), b = Char(2 * kSize);
    CDecoUnderLine line(context);
    line.AddRun(1, 0xFF, &a);
    line.AddRun(1, 0xFF00, &b);
    // No EndRun is needed: the second run, in another colour, has already pushed the first into
    // StoredRuns. The first run's right edge moved from 2000 to 4000, where b starts.
    EXPECT_EQ(line.StoredRuns().at(0).rect.right, 2 * kSize);
    CDecoCFrameLine marker(context);
    marker.AddRun(0x101, 0xFF, &a);
    marker.AddRun(0x301, 0xFF00, &b);
    EXPECT_EQ(marker.StoredRuns().at(0).rect.right, kSize);
}

TEST_F(DecorationRuns, MarkerRunsOfOnePenAndColourKeepAGapOfSixty) {
    struct Case {
        int16_t firstType, secondType;
        uint32_t flags;
        size_t runs;
        int32_t gap;
    };
    const Case cases[] = {
        {5, 5, deco_flag::kNoJoin, 2, 60},  // equal styles that may not join
        {5, 7, 0, 2, 60},                   // styles 0x201 and 0x101: pen kind 1, one colour
        {5, 10, 0, 2, 0},                   // another colour: no gap
        {5, 5, 0, 1, 0},                    // equal styles join
    };
    for (const Case& c : cases) {
        CDecoCFrameLine marker(context);
        // The items touch at 2000, so a distance between the two runs comes from the marker's own
        // gap rule.
        const CDecoItem a = Char(0, c.firstType, c.flags), b = Char(kSize, c.secondType, c.flags);
        for (const CDecoItem* item : {&a, &b}) {
            int32_t kind = 0;
            gfx::Colour colour = 0;
            // Types 5 and 7 give different packed kinds with the same pen and colour, so they stay
            // two runs and get the gap; type 10 differs in colour and gets none.
            ASSERT_TRUE(marker.ItemStyle(*item, kind, colour));
            marker.AddRun(kind, colour, item);
        }
        marker.EndRun();
        ASSERT_EQ(marker.StoredRuns().size(), c.runs) << c.secondType;
        if (c.runs == 2) {
            EXPECT_EQ(marker.StoredRuns()[1].rect.left - marker.StoredRuns()[0].rect.right, c.gap);
        }
    }
}

// A flag can give or take a style: type -1 has none without a marker flag, and kNoStyleMark
// removes the one type 53 has.
TEST_F(DecorationRuns, MarkerStyles) {
    struct Case {
        int16_t charType;
        uint32_t flags;
        int32_t kind;
        gfx::Colour colour;
    };
    const Case cases[] = {
        {15, 0, 0x601, 0xFF0000},       {53, 0, 0xB01, 0x404040},
        {53, deco_flag::kNoStyleMark, 0, 0}, {70, 0, 0x1001, 0x8080FF},
        {-1, deco_flag::kMarkerPlain, 0xE01, 0xFF00FF}, {-1, deco_flag::kMarkerRed, 0xF04, 0xFF0000},
        {-1, 0, 0, 0},
    };
    CDecoCFrameLine marker(context);
    for (const Case& c : cases) {
        // No case expects these starting values, so the checks prove that ItemStyle writes both
        // outputs, setting them to 0 when it returns false.
        int32_t kind = -1;
        gfx::Colour colour = 1;
        EXPECT_EQ(marker.ItemStyle(Char(0, c.charType, c.flags), kind, colour), c.kind != 0) << c.charType;
        EXPECT_EQ(kind, c.kind) << c.charType;
        EXPECT_EQ(colour, c.colour) << c.charType;
    }
}

TEST_F(DecorationRuns, ASpacingItemWidensThePendingRun) {
    CDecoUnderLine line(context);
    const CDecoItem a = Char(0);
    CDecoItem spacing = Char(kSize, deco_type::kPlain, deco_flag::kSpacing);
    spacing.leftSpacing = 50;
    spacing.rightSpacing = 200;
    line.AddRun(1, 0xFF, &a);
    // Only the spacing counts, not the item's own width: the left edge goes from 0 to -50 and the
    // right from 2000 to 2200, not to 4000.
    line.Extend(spacing);
    EXPECT_EQ(line.PendingRun().rect, (gfx::Rect{-50, 0, kSize + 200, kSize}));
    // An item that never joins extends nothing, nor does anything without a pending run.
    spacing.flags |= deco_flag::kNoJoin;
    line.Extend(spacing);
    EXPECT_EQ(line.PendingRun().rect.right, kSize + 200);
    CDecoUnderLine idle(context);
    idle.Extend(spacing);
    EXPECT_FALSE(idle.HasPendingRun());
}

// Spacings of 10 and 20 widen the item's 1000 to 2000 into 990 to 2020. Vertically each decoration
// has its own rule for 0 to 1000: the marker line, for one, moves in by 75 at both edges, giving
// 75 to 925.
TEST_F(DecorationRuns, RunRectangles) {
    CDecoItem item = Char(1000, 12);
    item.width = 1000;
    item.height = 1000;  // below 1763: rectangles grow
    item.leftSpacing = 10;
    item.rightSpacing = 20;
    context.thickenCap = 40;
    const CDecoUnderLine under(context);
    const CDecoCFrameLine marker(context);
    const CDecoCenterLine centre(context);
    const CDecoDensity density(context);
    const CDecoDot dot(context);
    struct Case {
        const char* name;
        gfx::Rect actual, expected;
    };
    // The rectangles are computed as this array is built, while the cap is 40; the later change of
    // the cap does not reach them.
    const Case cases[] = {
        {"underline, held to the cap", under.RunRect(item), {990, -40, 2020, 1040}},
        {"marker line, moved in", marker.RunRect(item), {990, 75, 2020, 925}},
        {"strike-through", centre.RunRect(item), {990, 0, 2020, 1000}},
        {"rectangle, held to the cap", density.RunRect(item), {990, -40, 2020, 1040}},
        {"dot: the item alone", dot.RunRect(item), {1000, 0, 2000, 1000}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    // A cap of -1 lifts the limit: the underline then grows by 62 and the rectangle by 110, where
    // the cap had held both to 40.
    context.thickenCap = -1;
    EXPECT_EQ(under.RunRect(item), (gfx::Rect{990, -62, 2020, 1062}));
    EXPECT_EQ(density.RunRect(item), (gfx::Rect{990, -110, 2020, 1110}));
    // Types 65, 66 and -1 leave the spacing out; the overhang reaches 3/10 of the height on.
    item.charType = 66;
    CDecoCenterLine overhanging(context);
    // The overhang adds 1000 * 3 / 10 = 300 on the right: 2000 becomes 2300 without spacing, and
    // 2020 becomes 2320 with it.
    overhanging.SetOverhang(true);
    EXPECT_EQ(overhanging.RunRect(item), (gfx::Rect{1000, 0, 2300, 1000}));
    item.charType = 12;
    EXPECT_EQ(overhanging.RunRect(item), (gfx::Rect{990, 0, 2320, 1000}));
}

// A border that records the side flags each run draws with.
class RecordingBorder : public CDecoBoundLine {
public:
    using CDecoBoundLine::CDecoBoundLine;
    struct Drawn {
        gfx::Rect rect;
        bool starts, ends;
    };
    std::vector<Drawn> drawn;
    // StartsHere and EndsHere are state of the border, not arguments, so they are read while the
    // run is being drawn. The copies stay readable after Flush has emptied the stored runs.
    void DrawRun(int32_t kind, gfx::Colour colour, const gfx::Rect& rect) override {
        drawn.push_back({rect, StartsHere(), EndsHere()});
        CDecoBoundLine::DrawRun(kind, colour, rect);
    }
};

TEST_F(DecorationRuns, ABorderOverThreeCharactersIsOneBoxOpenWhereTheLineCutsIt) {
    struct Case {
        uint32_t firstSides, lastSides;
        bool starts, ends;
    };
    const Case cases[] = {
        {0x1, 0x10000, true, true},   // starts on the first, ends on the third: closed
        {0x1, 0, true, false},        // cut by the line's end
        {0, 0x10000, false, true},    // begun on an earlier line
        {0x10001, 0x10001, true, true},  // every character is a box of its own
    };
    for (const Case& c : cases) {
        RecordingBorder border(context);
        std::vector<CDecoItem> items{Char(0), Char(kSize), Char(2 * kSize)};
        items.front().borderSides = c.firstSides;
        items.back().borderSides = c.lastSides;
        // The middle item otherwise has neither the start bit 0x1 nor the end bit 0x10000 and just
        // carries the box on. With both bits on every item, three boxes form.
        if (c.firstSides == 0x10001) items[1].borderSides = 0x10001;
        for (const CDecoItem& item : items) border.AddBorder(7, 0xFF, item);
        border.Flush(true);
        const size_t boxes = c.firstSides == 0x10001 ? 3 : 1;
        ASSERT_EQ(border.drawn.size(), boxes) << c.firstSides;
        EXPECT_EQ(border.drawn.front().starts, c.starts);
        EXPECT_EQ(border.drawn.back().ends, c.ends);
        if (boxes == 1) {
            EXPECT_EQ(border.drawn[0].rect, (gfx::Rect{0, 0, 3 * kSize, kSize}));
        }
        EXPECT_TRUE(border.StoredRuns().empty());
    }
}

TEST_F(DecorationRuns, AClosedBorderWidensItsLastRunBySpacing) {
    CDecoBoundLine border(context);
    CDecoItem item = Char(0);
    item.borderSides = 0x10001;
    border.AddBorder(1, 0xFF, item);
    CDecoItem spacing = Char(kSize, deco_type::kPlain, deco_flag::kSpacing);
    spacing.rightSpacing = 300;
    border.Extend(spacing);
    // The run is stored without EndRun because the item closes its own box, so Extend reaches back
    // and widens the last stored run.
    ASSERT_EQ(border.StoredRuns().size(), 1u);
    EXPECT_EQ(border.StoredRuns()[0].rect.right, kSize + 300);
    // An item without a border in between reopens it: the spacing after it widens nothing.
    border.AddBorder(0, 0, Char(kSize + 300));
    border.Extend(spacing);
    EXPECT_EQ(border.StoredRuns()[0].rect.right, kSize + 300);
}

TEST_F(DecorationRuns, BorderSidesAndJoins) {
    const CDecoBoundLine border(context);
    struct Case {
        bool vertical, starts, ends;
        std::array<int32_t, 4> kinds;  // top, right, bottom, left
    };
    const Case cases[] = {
        {false, true, true, {1, 1, 1, 1}},
        {false, true, false, {1, 0, 1, 1}},
        {false, false, true, {1, 1, 1, 0}},
        {true, true, false, {1, 1, 0, 1}},
        {true, false, true, {0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // The open side depends on the direction: a box that does not end here lacks its right
        // side, or its bottom when vertical; one begun earlier lacks its left side, or its top.
        context.vertical = c.vertical;
        const auto pens = border.SidePens(1, 0xFF, c.starts, c.ends);
        for (size_t side = 0; side < 4; ++side) {
            EXPECT_EQ(pens[side].Kind(), c.kinds[side]) << side;
            const CRirExtPen& next = pens[(side + 1) % 4];
            // A corner is joined only if both its sides are drawn. For {1, 0, 1, 1} the two
            // corners at the right side get 0 and the other two 17. The modulo pairs left with
            // top.
            const int32_t join = c.kinds[side] != 0 && c.kinds[(side + 1) % 4] != 0 ? 17 : 0;
            EXPECT_EQ(pens[side].EndJoin(), join) << side;
            EXPECT_EQ(next.StartJoin(), join) << side;
        }
    }
}

TEST_F(DecorationRuns, TagKindsColoursAndShapes) {
    CDecoLine line;
    line.tags = {{0, 10}, {2, 20}, {7, 30}};
    context.line = &line;
    const CDecoTag tag(context);
    struct Case {
        int16_t charType;
        int32_t pos;
        int32_t kind;
    };
    // Each tag pairs a value with the position it ends before: 5 falls under {0, 10} and gives 0 +
    // 1 = 1, while 10 already belongs to {2, 20} and gives 3. The value 7 yields no kind, nor does
    // position 40, past the last tag. Type 0x40 gives 4 even at position 0, where the list would
    // give 1.
    for (const Case& c : {Case{0x3F, 5, 1}, Case{0x3F, 10, 3}, Case{0x3F, 25, 0}, Case{0x3F, 40, 0},
                          Case{0x40, 0, 4}, Case{12, 0, 0}}) {
        CDecoItem item = Char(0, c.charType);
        item.pos = c.pos;
        EXPECT_EQ(tag.TagKind(item), c.kind) << c.pos;
    }
    EXPECT_EQ(CDecoTag::TagColour(2), 0x808000u);
    EXPECT_EQ(CDecoTag::TagColour(4), 0xC0C0C0u);
    EXPECT_EQ(CDecoTag::TagColour(5), 0u);

    const gfx::Rect rect{0, 0, 1200, 600};  // d = 200, e = 100
    // One vector serves all the calls: TagShape replaces its contents, so eight points are
    // followed by exactly four, and kind 0 leaves it empty.
    std::vector<gfx::Point> points;
    // The points run clockwise from the top left. Top and bottom are cut by e at each end, 100 to
    // 1100, and the sides by d, 200 to 400.
    CDecoTag::TagShape(3, rect, points);
    EXPECT_EQ(points, (std::vector<gfx::Point>{{100, 0}, {1100, 0}, {1200, 200}, {1200, 400}, {1100, 600}, {100, 600},
                                               {0, 400}, {0, 200}}));
    CDecoTag::TagShape(2, rect, points);
    EXPECT_EQ(points, (std::vector<gfx::Point>{{0, 0}, {1100, 0}, {1100, 600}, {200, 600}}));
    for (int32_t kind : {1, 4}) {
        CDecoTag::TagShape(kind, rect, points);
        EXPECT_EQ(points.size(), 4u) << kind;
    }
    CDecoTag::TagShape(0, rect, points);
    EXPECT_TRUE(points.empty());
}

}  // namespace
}  // namespace vlk::decoration_runs
