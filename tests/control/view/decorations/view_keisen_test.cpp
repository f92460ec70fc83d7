// The ruled lines of table rows in the view: corners where lines meet, double joints, lines
// through row boundaries, the pens of the display type and of null lines, and the row cache.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "control/view/decorations/keisen_row.h"
#include "control/view/decorations/stage_decorations.h"
#include "control/view/decorations/view_keisen.h"
#include "tests/control/view/decorations/keisen_painter_recorder.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;

// Draws hand-made table rows through CAViewKeisen and checks the lines and corner rectangles that
// reach a recording painter. Small helpers build the line context and the row records, and
// coordinates come out unchanged since no layout is attached. Tests of a single row draw without a
// cache. Tests of row boundaries share a CStageDecorations between rows: it holds the lower half
// of a row until the next row continues it or FlushRowState draws it, so rows have to be drawn
// from top to bottom before the flush.
constexpr int32_t kUpperY = 1000;
// Divides the row: a span 1 vertical ends here and a span 2 vertical starts here. A span 1
// horizontal lies at this height, a span 2 horizontal at kLowerY.
constexpr int32_t kSplitY = 1400;
constexpr int32_t kLowerY = 2000;
constexpr int32_t kBase = 160;  // base character size: the pen width at a rate of 100

// A following row is made by passing kLowerY as its top, so that the two rows meet without a gap.
CKeisenLineContext Line(int32_t top = kUpperY, int32_t split = kSplitY, int32_t bottom = kLowerY) {
    CKeisenLineContext line;  // no layout: points stay as they are
    line.upperY = top;
    line.splitY = split;
    line.lowerY = bottom;
    return line;
}

// All records share one colour, so two verticals of the same kind have equal pens and may be
// joined across rows.
KeisenRuleRecord Vertical(int32_t span, int32_t x, int32_t kind = 1) {
    KeisenRuleRecord r;
    r.span = span;
    r.x = x;
    r.kind = kind;
    r.colour = 0x112233;
    return r;
}

// The vertical's x serves as the left end. The joint flags keep their defaults, and tests of
// double joints set them on the result.
KeisenRuleRecord Horizontal(int32_t span, int32_t x1, int32_t x2, int32_t kind = 1) {
    KeisenRuleRecord r = Vertical(span, x1, kind);
    r.endX = x2;
    return r;
}

// The base size has to be set, because pen widths are computed from it.
KeisenRowRecords Row(std::vector<KeisenRuleRecord> verticals, std::vector<KeisenRuleRecord> horizontals) {
    KeisenRowRecords row;
    row.verticals = std::move(verticals);
    row.horizontals = std::move(horizontals);
    row.baseCharSize = kBase;
    return row;
}

void DrawAlone(const KeisenRowRecords& row, KeisenRecorder& out, const KeisenLook& look = {}) {
    CAViewKeisen keisen(nullptr, nullptr, nullptr, nullptr, nullptr);
    keisen.DrawRow(Line(), row, look, out);
}

// Both ends must be at the height, so a vertical that merely touches it does not count.
bool HorizontalLineAt(const KeisenRecorder& out, int32_t y) {
    return std::any_of(out.lines.begin(), out.lines.end(),
                       [y](const KeisenRecorder::LineCall& l) { return l.from.y == y && l.to.y == y; });
}

// A corner is 200 wide at most and never more than half the line. At length 250 each takes 125, so
// the two meet and nothing is left for a middle.
TEST(ViewKeisen, AShortLineBetweenTwoVerticalsIsTwoCornersAndNoMiddle) {
    KeisenRecorder out;
    DrawAlone(Row({Vertical(1, 0), Vertical(1, 250)}, {Horizontal(1, 0, 250)}), out);

    ASSERT_EQ(out.rects.size(), 2u);
    // 200 high, upwards from the split line: from 1200 to 1400.
    EXPECT_EQ(out.rects[0].rect, (gfx::Rect{0, kSplitY - 200, 125, kSplitY}));
    EXPECT_EQ(out.rects[1].rect, (gfx::Rect{125, kSplitY - 200, 250, kSplitY}));
    for (const auto& corner : out.rects) {
        EXPECT_EQ(corner.kind, 0);
        EXPECT_EQ(corner.pens.sides[2].kind, 1);  // the horizontal along the bottom
    }
    EXPECT_EQ(out.rects[0].pens.joins[2], keisen_joint::kSingle);  // bottom-left: line meets the left vertical
    EXPECT_EQ(out.rects[1].pens.joins[1], keisen_joint::kSingle);  // bottom-right
    EXPECT_FALSE(HorizontalLineAt(out, kSplitY));
    // The verticals stop where their corners begin.
    for (const auto& line : out.lines) EXPECT_EQ(line.to.y, kSplitY - 200);
    EXPECT_TRUE(out.Balanced());
}

// At length 1000 the corners reach their full 200, from 0 to 200 and from 800 to 1000, which
// leaves a middle of 600.
TEST(ViewKeisen, ALongLineKeepsItsMiddleBetweenCornersOf200) {
    KeisenRecorder out;
    DrawAlone(Row({Vertical(1, 0), Vertical(1, 1000)}, {Horizontal(1, 0, 1000)}), out);
    ASSERT_EQ(out.rects.size(), 2u);
    EXPECT_EQ(out.rects[0].rect.right, 200);
    EXPECT_EQ(out.rects[1].rect.left, 800);
    ASSERT_TRUE(HorizontalLineAt(out, kSplitY));
    // The start height alone is enough to find the middle, as the verticals start at kUpperY. The
    // assertion before it guarantees a hit, so the iterator can be read.
    const auto middle = std::find_if(out.lines.begin(), out.lines.end(),
                                     [](const KeisenRecorder::LineCall& l) { return l.from.y == kSplitY; });
    EXPECT_EQ(middle->from.x, 200);
    EXPECT_EQ(middle->to.x, 800);
}

// The joint asked for is double in each case, but lengths 199 and 250 still get a single one; 400
// is long enough. Only a real double joint maps the kinds, 5 to 2 and 14 to 7, while kind 1 stays
// as it is.
TEST(ViewKeisen, ADoubleJointOnAShortLineIsDrawnSingle) {
    const struct {
        int32_t length;
        int32_t kind;
        int32_t expectedJoin;
        int32_t expectedKind;  // the sides' kind after the double-joint mapping
    } cases[] = {
        {250, 1, keisen_joint::kSingle, 1},
        {199, 5, keisen_joint::kSingle, 5},  // a single joint keeps the kinds
        {400, 1, keisen_joint::kDouble, 1},
        {400, 5, keisen_joint::kDouble, 2},
        {400, 14, keisen_joint::kDouble, 7},
    };
    for (const auto& c : cases) {
        // Packs length and kind into one number for failure messages: length 400 with kind 14
        // shows as 40014.
        SCOPED_TRACE(c.length * 100 + c.kind);
        KeisenRuleRecord line = Horizontal(1, 0, c.length, c.kind);
        line.startFlag = true;
        line.startJoint = 1;  // double line upwards at the start
        KeisenRecorder out;
        // The vertical has the same kind as the line, so one expected kind serves both the bottom
        // and the left side of the corner.
        DrawAlone(Row({Vertical(1, 0, c.kind)}, {line}), out);
        ASSERT_FALSE(out.rects.empty());
        const auto& corner = out.rects.front();
        EXPECT_EQ(corner.pens.joins[2], c.expectedJoin);
        EXPECT_EQ(corner.pens.sides[2].kind, c.expectedKind);
        EXPECT_EQ(corner.pens.sides[3].kind, c.expectedKind);
    }
}

// For kind 15 a double joint changes the whole pen, not just its kind.
TEST(ViewKeisen, ADoubleJointWidensAndRecoloursDoubleLines) {
    KeisenRuleRecord line = Horizontal(1, 0, 1000, 15);
    line.startFlag = true;
    line.startJoint = 1;
    KeisenRecorder out;
    DrawAlone(Row({Vertical(1, 0, 15)}, {line}), out);
    ASSERT_FALSE(out.rects.empty());
    const CRirPenTriple& side = out.rects.front().pens.sides[2];
    EXPECT_EQ(side.kind, 3);
    // Multiplied before dividing: 160 * 4 / 3 is 213 in whole numbers, whereas 4 / 3 taken first
    // would leave 160.
    EXPECT_EQ(side.width, kBase * 4 / 3);
    // The lowest bit of each colour byte is flipped, so 0x112233 becomes 0x102332.
    EXPECT_EQ(side.colour, 0x112233u ^ 0x010101u);
}

// The upper row's lower half, 1400 to 2000, and the lower row's upper half, 2000 to 2400, have the
// same x and pen and become one line from 1400 to 2400.
TEST(ViewKeisen, AVerticalThroughTheRowBoundaryIsDrawnOnce) {
    CStageDecorations cache;
    CAViewKeisen keisen(nullptr, nullptr, nullptr, nullptr, &cache);
    KeisenRecorder out;
    keisen.DrawRow(Line(), Row({Vertical(2, 300)}, {}), KeisenLook{}, out);
    keisen.DrawRow(Line(kLowerY, kLowerY + 400, kLowerY + 1000), Row({Vertical(1, 300)}, {}), KeisenLook{}, out);
    FlushRowState(cache.Rows(), out);
    cache.Clear();

    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0].from, (gfx::Point{300, kSplitY}));
    EXPECT_EQ(out.lines[0].to, (gfx::Point{300, kLowerY + 400}));
    EXPECT_TRUE(cache.IsEmpty());
    EXPECT_TRUE(out.Balanced());
}

// Same place as in the joined case, but kinds 1 and 2 differ, so the held line is not extended.
// The upper row's line is recorded first.
TEST(ViewKeisen, DifferentPensAtTheRowBoundaryStayTwoLines) {
    CStageDecorations cache;
    CAViewKeisen keisen(nullptr, nullptr, nullptr, nullptr, &cache);
    KeisenRecorder out;
    keisen.DrawRow(Line(), Row({Vertical(2, 300, 1)}, {}), KeisenLook{}, out);
    keisen.DrawRow(Line(kLowerY, kLowerY + 400, kLowerY + 1000), Row({Vertical(1, 300, 2)}, {}), KeisenLook{}, out);
    FlushRowState(cache.Rows(), out);
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_EQ(out.lines[0].pen.kind, 1);
    EXPECT_EQ(out.lines[1].pen.kind, 2);
}

// Everything in this row has span 2, so the painter gets nothing until the flush.
TEST(ViewKeisen, TheLowerLinesOfARowWaitForTheFlush) {
    CStageDecorations cache;
    CAViewKeisen keisen(nullptr, nullptr, nullptr, nullptr, &cache);
    KeisenRecorder out;
    keisen.DrawRow(Line(), Row({Vertical(2, 0), Vertical(2, 1000)}, {Horizontal(2, 0, 1000)}), KeisenLook{}, out);
    EXPECT_TRUE(out.lines.empty());
    EXPECT_TRUE(out.rects.empty());
    FlushRowState(cache.Rows(), out);
    // The bottom line meets both verticals from above: two corners and its middle.
    EXPECT_EQ(out.rects.size(), 2u);
    EXPECT_TRUE(HorizontalLineAt(out, kLowerY));
    // Two shortened verticals and the middle of the bottom line.
    EXPECT_EQ(out.lines.size(), 3u);
    EXPECT_TRUE(out.Balanced());
}

// PenOf picks kind and colour from the record and the settings, and passes the given width
// through. The display type flag turns kind 3 into 1 and the unknown kind 40 into 0. Colour 0
// stands for the character colour. A null line is always kind 1: in the null colour when shown,
// otherwise in the background colour and reported as hidden.
TEST(ViewKeisen, PensFollowTheDisplayTypeAndTheNullLineSetting) {
    KeisenRuleRecord plain = Vertical(1, 0, 3);
    KeisenRuleRecord uncoloured = Vertical(1, 0, 3);
    uncoloured.colour = 0;
    KeisenRuleRecord null = Vertical(1, 0, 3);
    null.null = true;
    KeisenRuleRecord unknown = Vertical(1, 0, 40);
    const struct {
        const KeisenRuleRecord* record;
        uint32_t markFlags;
        int32_t kind;
        uint32_t colour;
        bool hidden;
    } cases[] = {
        {&plain, 0, 3, 0x112233, false},
        {&plain, keisen_mark::kDisplayType, 1, 0x112233, false},
        {&uncoloured, 0, 3, 0x0000FF, false},
        {&null, 0, 1, 0xEEEEEE, true},
        {&null, keisen_mark::kNullLines, 1, 0xC0C0C0, false},
        {&null, keisen_mark::kNullLines | keisen_mark::kDisplayType, 1, 0xC0C0C0, false},
        {&unknown, keisen_mark::kDisplayType, 0, 0x112233, false},
    };
    for (const auto& c : cases) {
        // Gives the index of the case. This works because c is a reference into the array; a copy
        // would have an unrelated address.
        SCOPED_TRACE(&c - cases);
        KeisenLook look;
        look.markFlags = c.markFlags;
        look.nullColour = 0xC0C0C0;
        look.background = 0xEEEEEE;
        look.charColour = 0x0000FF;
        // Starts as false, so the one case that expects true proves that PenOf set it.
        bool hidden = false;
        const CRirPenTriple pen = look.PenOf(*c.record, 50, hidden);
        EXPECT_EQ(pen.kind, c.kind);
        EXPECT_EQ(pen.colour, c.colour);
        EXPECT_EQ(pen.width, 50);
        EXPECT_EQ(hidden, c.hidden);
    }
}

TEST(ViewKeisen, AHiddenNullLineDrawsNothing) {
    KeisenRuleRecord null = Vertical(1, 0, 3);
    null.null = true;
    KeisenRecorder out;
    // The default look does not have the null line flag, which makes this record hidden.
    DrawAlone(Row({null}, {}), out);
    EXPECT_TRUE(out.lines.empty());

    KeisenLook shown;
    shown.markFlags = keisen_mark::kNullLines;
    shown.nullColour = 0xC0C0C0;
    KeisenRecorder drawn;
    DrawAlone(Row({null}, {}), drawn, shown);
    ASSERT_EQ(drawn.lines.size(), 1u);
    EXPECT_EQ(drawn.lines[0].pen.colour, 0xC0C0C0u);
}

// The first two verticals have equal pens and the third another kind. All three are drawn in the
// order of their records.
TEST(ViewKeisen, APenIsSelectedOnlyWherePensChange) {
    KeisenRecorder out;
    DrawAlone(Row({Vertical(1, 0), Vertical(1, 500), Vertical(1, 900, 2)}, {}), out);
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[1].pen.kind, 1);
    EXPECT_EQ(out.lines[2].pen.kind, 2);
    EXPECT_TRUE(out.Balanced());
}

// The rate is a percentage of the base size: 160 at a rate of 50 gives a pen 80 wide.
TEST(ViewKeisen, TheWidthIsTheBaseSizeAtTheWidthRate) {
    KeisenLook look;
    look.widthRate = 50;
    KeisenRecorder out;
    DrawAlone(Row({Vertical(1, 0)}, {}), out, look);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0].pen.width, kBase / 2);
}

}  // namespace
}  // namespace vlk::testing
