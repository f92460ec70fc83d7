// The segments of cell edges: merging pieces that continue each other, drawing with the joins
// of corners whose sides both draw, the edge and outer walks, the cell brush and span, and the
// pending segments drawn per brush.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "control/view/decorations/keisen_cells.h"
#include "control/view/decorations/keisen_line_context.h"
#include "control/view/decorations/keisen_row.h"
#include "control/view/decorations/keisen_segments.h"
#include "tests/control/view/decorations/keisen_painter_recorder.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;
using namespace keisen_side;

// The three pens differ only in their first value, so a pen comparison in these tests turns on
// that value alone.
const CRirPenTriple kThin{1, 0x000000, 40};
const CRirPenTriple kThick{3, 0x000000, 40};
const CRirPenTriple kUnmerged{kKeisenUnmergedStyle, 0x000000, 40};

// Only the top and bottom sides get a pen; left, right and all joins keep their defaults, so two
// pieces laid end to end have nothing between them that could stop a merge. The sides are set by
// their place on the page whatever the orientation, so a piece of orientation 1 still has its pens
// at top and bottom.
KeisenSegment Piece(gfx::Rect rect, CRirPenTriple face = kThin, int32_t orientation = 0) {
    KeisenSegment s(orientation);
    s.rect = rect;
    s.pens.sides[kA] = face;
    s.pens.sides[kC] = face;
    return s;
}

// MergeSegment returns 1 and grows its first argument in place, or returns 0 and leaves its
// rectangle as it was; in the refused rows the expected result is therefore the first piece's own
// rectangle.
TEST(KeisenSegments, PiecesThatContinueEachOtherMerge) {
    struct Case {
        const char* name;
        KeisenSegment first;
        KeisenSegment next;
        int merged;
        gfx::Rect result;
    };
    // The join sits at the top right corner, just where the next piece would attach, so the two
    // may not become one rectangle.
    KeisenSegment joined = Piece({0, 0, 100, 50});
    joined.pens.joins[kAB] = keisen_joint::kSingle;
    // This side is at the far end, away from the contact at x = 100, and still rules the merge
    // out.
    KeisenSegment unmergedSide = Piece({100, 0, 200, 50});
    unmergedSide.pens.sides[kB] = kUnmerged;
    // Rectangle and pens equal those of the piece that merges to the right; the orientation is the
    // only difference.
    KeisenSegment turned = Piece({100, 0, 200, 50}, kThin, 1);
    // These two have left and right pens and no face on top, so they continue each other in y. The
    // lower one's bottom pen lies at the far end and doesn't prevent the merge.
    KeisenSegment upper{0};
    upper.rect = {0, 0, 50, 100};
    upper.pens.sides[kB] = kThin;
    upper.pens.sides[kD] = kThin;
    KeisenSegment lower = upper;
    lower.rect = {0, 100, 50, 300};
    lower.pens.sides[kC] = kThick;
    const Case cases[] = {
        {"to the right", Piece({0, 0, 100, 50}), Piece({100, 0, 200, 50}), 1, {0, 0, 200, 50}},
        {"to the left", Piece({100, 0, 200, 50}), Piece({0, 0, 100, 50}), 1, {0, 0, 200, 50}},
        {"a gap", Piece({0, 0, 100, 50}), Piece({120, 0, 200, 50}), 0, {0, 0, 100, 50}},
        {"another face", Piece({0, 0, 100, 50}), Piece({100, 0, 200, 50}, kThick), 0, {0, 0, 100, 50}},
        {"a join between", joined, Piece({100, 0, 200, 50}), 0, {0, 0, 100, 50}},
        {"an unmerged face", Piece({0, 0, 100, 50}, kUnmerged), Piece({100, 0, 200, 50}, kUnmerged), 0, {0, 0, 100, 50}},
        {"an unmerged side of the next", Piece({0, 0, 100, 50}), unmergedSide, 0, {0, 0, 100, 50}},
        {"other orientations", Piece({0, 0, 100, 50}), turned, 0, {0, 0, 100, 50}},
        {"downwards", upper, lower, 1, {0, 0, 50, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the merge writes into its first argument and the table is const.
        KeisenSegment first = c.first;
        EXPECT_EQ(MergeSegment(first, c.next), c.merged);
        EXPECT_EQ(first.rect, c.result);
    }
    // A vertical merge takes the lower piece's bottom side.
    KeisenSegment grown = upper;
    ASSERT_EQ(MergeSegment(grown, lower), 1);
    EXPECT_EQ(grown.pens.sides[kC], kThick);
}

// The merged piece ends at x = 200, where the next piece ended, so its right side and top right
// join come from there. The left end still belongs to the first piece, which had no join.
TEST(KeisenSegments, AMergedSegmentTakesTheJoinsAndSideOfTheEndItTakesOver) {
    KeisenSegment first = Piece({0, 0, 100, 50});
    KeisenSegment next = Piece({100, 0, 200, 50});
    next.pens.sides[kB] = kThick;
    next.pens.joins[kAB] = keisen_joint::kDouble;
    ASSERT_EQ(MergeSegment(first, next), 1);
    EXPECT_EQ(first.pens.sides[kB], kThick);
    EXPECT_EQ(first.pens.joins[kAB], keisen_joint::kDouble);
    EXPECT_EQ(first.pens.joins[kDA], 0);
}

TEST(KeisenSegments, ATurnedMergeKeepsTheFarEndsJoinsAtTheirCorners) {
    // A turned line runs down the page: its face is the right side, its pieces stack in y.
    KeisenSegment upper(1);
    upper.rect = {0, 0, 50, 100};
    // Side() goes by the line's orientation, so kA here is the face on the right of the page;
    // pens.sides and pens.joins below are indexed by place on the page.
    upper.Side(kA) = kThin;
    KeisenSegment lower = upper;
    lower.rect = {0, 100, 50, 300};
    lower.pens.sides[kC] = kThick;
    lower.pens.joins[kBC] = keisen_joint::kSingle;  // bottom right, where the lower piece ends
    ASSERT_EQ(MergeSegment(upper, lower), 1);
    EXPECT_EQ(upper.rect, (gfx::Rect{0, 0, 50, 300}));
    EXPECT_EQ(upper.pens.sides[kC], kThick);
    // The full array is compared so that a join stored under a rotated corner fails too, not just
    // a missing one.
    EXPECT_EQ(upper.pens.joins, (std::array<int32_t, 4>{0, keisen_joint::kSingle, 0, 0}));
}

// Piece gives top and bottom, and the left side is added, so top left has both its sides and keeps
// its join. Top right has only the top, and its join reaches the painter as 0.
TEST(KeisenSegments, ACornerIsJoinedOnlyWhenBothSidesDraw) {
    KeisenSegment s = Piece({0, 0, 100, 50});
    s.pens.sides[kD] = kThin;
    s.pens.joins[kDA] = keisen_joint::kSingle;  // top and left draw
    s.pens.joins[kAB] = keisen_joint::kSingle;  // no right side
    KeisenRecorder out;
    DrawSegment(s, out);
    ASSERT_EQ(out.rects.size(), 1u);
    EXPECT_EQ(out.rects[0].kind, 6);
    EXPECT_EQ(out.rects[0].pens.joins[kDA], keisen_joint::kSingle);
    EXPECT_EQ(out.rects[0].pens.joins[kAB], 0);
}

// A horizontal line from x1 to x2 at height y. The other fields of both ends stay at their
// defaults, so no corner takes part.
KeisenHorizontal Entry(int32_t x1, int32_t x2, int32_t y, CRirPenTriple pen = kThin) {
    KeisenHorizontal h;
    h.pen = pen;
    h.y = y;
    h.start.x = x1;
    h.end.x = x2;
    return h;
}

// The cell fills y 1000 to 1400 and its lower strip runs on to 2000. Its upper end pens are thick
// while Entry draws thin by default, so a side taken from the cell can be told from a face taken
// from a line.
KeisenCell Cell(int32_t x1, int32_t x2) {
    KeisenCell cell;
    cell.brushColour = 0x00FF00;
    cell.rect = {x1, 1000, x2, 1400};
    cell.lowerY = 2000;
    cell.upperStart = kThick;
    cell.upperEnd = kThick;
    return cell;
}

// The own lines cover 0 to 600 and 700 to 1000. The neighbour takes 200 to 400 out of the first,
// which leaves 0 to 200 and 400 to 600, and nothing is drawn between 600 and 700. Each piece
// reaches from the line at 900 to the cell's top at 1000.
TEST(KeisenSegments, AnEdgeWalkLeavesOutWhatANeighbourCoversAndTheGaps) {
    KeisenCell cell = Cell(0, 1000);
    const KeisenHorizontals neighbours = {Entry(200, 400, 900)};
    const KeisenHorizontals own = {Entry(0, 600, 900), Entry(700, 1000, 900)};
    size_t neighbour = 0;
    size_t mine = 0;
    KeisenRecorder out;
    UpperEdgeWalk(cell, CKeisenLineContext{}, neighbours, neighbour, own, mine, out);

    ASSERT_EQ(out.rects.size(), 2u);
    EXPECT_EQ(out.rects[0].rect, (gfx::Rect{0, 900, 200, 1000}));
    EXPECT_EQ(out.rects[0].pens.sides[kB], kThick);  // cut at the cell's end pen
    EXPECT_EQ(out.rects[1].rect, (gfx::Rect{400, 900, 600, 1000}));
    EXPECT_EQ(out.rects[1].pens.sides[kD], kThick);  // starts inside the own entry
    EXPECT_EQ(out.rects[1].brush, 0x00FF00u);       // drawn inside the cell's brush
    ASSERT_NE(cell.pending, nullptr);               // the last piece waits for the next walk
    EXPECT_EQ(cell.pending->rect, (gfx::Rect{700, 900, 1000, 1000}));
    // The cursor is passed by reference and stands past both own entries after the walk.
    EXPECT_EQ(mine, 2u);
    EXPECT_TRUE(out.Balanced());
}

// Unlike the edge walk above, the parts without a line count too: one entry from 300 to 600
// divides the cell into 0 to 300, 300 to 600 and 600 to 1000. The first two are drawn and the
// third stays pending.
TEST(KeisenSegments, AnOuterWalkGivesEveryPartASegment) {
    KeisenCell cell = Cell(0, 1000);
    const KeisenHorizontals entries = {Entry(300, 600, 2000, kThick)};
    size_t cursor = 0;
    KeisenRecorder out;
    OuterLowerWalk(cell, CKeisenLineContext{}, entries, cursor, out);
    ASSERT_NE(cell.pending, nullptr);
    ASSERT_EQ(out.rects.size(), 2u);
    EXPECT_EQ(out.rects[0].rect, (gfx::Rect{0, 1400, 300, 2000}));
    EXPECT_EQ(out.rects[0].pens.sides[kC].kind, 0);  // no face where no entry covers it
    EXPECT_EQ(out.rects[1].rect, (gfx::Rect{300, 1400, 600, 2000}));
    EXPECT_EQ(out.rects[1].pens.sides[kC], kThick);
    EXPECT_EQ(cell.pending->rect, (gfx::Rect{600, 1400, 1000, 2000}));
    EXPECT_EQ(cursor, 1u);
}

TEST(KeisenSegments, PendingSegmentsOfNeighbouringCellsWithOneBrushMerge) {
    KeisenCells cells;
    cells.push_back(Cell(0, 500));
    cells.push_back(Cell(500, 1000));
    cells.push_back(Cell(1000, 1500));
    // The third piece touches the second at x = 1000 and has the same pens, so the brush colour
    // alone keeps it from merging.
    cells[2].brushColour = 0x0000FF;
    for (size_t i = 0; i < cells.size(); ++i) {
        // The casts are needed: a size_t inside the braces would be a narrowing conversion to the
        // rectangle's coordinates.
        cells[i].pending = std::make_unique<KeisenSegment>(Piece({500 * static_cast<int32_t>(i), 0, 500 * static_cast<int32_t>(i + 1), 50}));
    }
    KeisenRecorder out;
    DrawPending(cells, 0, out);
    ASSERT_EQ(out.rects.size(), 2u);
    EXPECT_EQ(out.rects[0].rect, (gfx::Rect{0, 0, 1000, 50}));
    EXPECT_EQ(out.rects[0].brush, 0x00FF00u);
    EXPECT_EQ(out.rects[1].rect, (gfx::Rect{1000, 0, 1500, 50}));
    EXPECT_EQ(out.rects[1].brush, 0x0000FFu);
    // Drawing takes the segments out of their cells, so they can't be drawn a second time.
    for (const KeisenCell& cell : cells) EXPECT_EQ(cell.pending, nullptr);
    EXPECT_TRUE(out.Balanced());
}

TEST(KeisenSegments, TheCellBrushComesFromTheSourceOrTheCharacterColour) {
    const struct {
        int32_t style;
        uint32_t colour;
        int32_t shade;
        int32_t brushStyle;
        uint32_t brushColour;
    } cases[] = {
        {3, 0x123456, 0, 2, 0x123456},
        {3, 0xFF000000, 0, 2, 0x0000FF},  // only the low 24 bits count: 0 takes the character colour
        {0, 0x000000, 300, kKeisenShadedBrush, 0xB3B3FF},  // 30 per cent of the colour over white, rounded
        {0, 0x202020, 1000, kKeisenShadedBrush, 0x202020},  // a full shading: the colour itself
        {0, 0x202020, 0, kKeisenShadedBrush, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style * 1000 + c.shade);
        KeisenCellSource source;
        source.style = c.style;
        source.colour = c.colour;
        source.shade = c.shade;
        KeisenCell cell;
        // The last argument is the character colour. At a shade of 300 its zero channels become
        // 255 * 0.7 = 178.5, rounded to 0xB3, while its full channel stays 0xFF.
        SetCellBrush(cell, source, 0x0000FF);
        EXPECT_EQ(cell.brushStyle, c.brushStyle);
        EXPECT_EQ(cell.brushColour, c.brushColour);
    }
}

// The source runs from 120 to 700. To its left the upper line at 100 is nearer than the lower one
// at 50, and to its right stands 900, so the cell covers 100 to 900. A start pen is taken only
// from a line standing at the chosen x: the upper one gives its thick pen, the lower one none.
TEST(KeisenSegments, ACellSpansBetweenTheNearestLinesWithTheirPens) {
    KeisenVerticals upper(2);
    upper[0].x = 100;
    upper[0].pen = kThick;
    upper[1].x = 900;
    upper[1].pen = kThin;
    KeisenVerticals lower(1);
    lower[0].x = 50;
    lower[0].pen = kThin;
    const KeisenHorizontals top = {Entry(0, 80, 1400)};
    KeisenCellSource source;
    source.firstX = 120;
    source.lastX = 700;
    CKeisenLineContext line;
    line.upperY = 1000;
    line.splitY = 1400;
    line.lowerY = 2000;
    const KeisenCell cell = BuildCell(source, line, {&top, &upper, &lower}, 0);
    EXPECT_EQ(cell.rect, (gfx::Rect{100, 1000, 900, 1400}));
    EXPECT_EQ(cell.lowerY, 2000);
    EXPECT_EQ(cell.upperStart, kThick);
    EXPECT_EQ(cell.lowerStart.kind, 0);  // the lower vertical stands elsewhere
    EXPECT_EQ(cell.upperEnd, kThin);
}

}  // namespace
}  // namespace vlk::testing
