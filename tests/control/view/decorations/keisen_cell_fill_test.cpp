// The shaded cells of a table row filled under its lines: each over its part of the row, and the
// strip above a cell's top line with the cell of the row above where no line closes it.

#include <gtest/gtest.h>

#include <vector>

#include "control/view/decorations/keisen_cell_fill.h"
#include "control/view/decorations/keisen_line_context.h"
#include "tests/control/view/decorations/keisen_painter_recorder.h"

namespace vlk::testing {
namespace {

// A cell from x1 to x2 of a row with upper y 1000, split y 1400 and lower y 2000.
KeisenCell RowCell(int32_t x1, int32_t x2, bool shaded, bool startsHere, uint32_t colour = 0x0000FF) {
    KeisenCell cell;
    cell.rect = {x1, 1000, x2, 1400};
    cell.lowerY = 2000;
    cell.shaded = shaded;
    cell.startsHere = startsHere;
    cell.brushStyle = kKeisenShadedBrush;
    cell.brushColour = colour;
    return cell;
}

// A cell of the row above, which ends at 1000.
KeisenCell CellAbove(int32_t x1, int32_t x2, bool shaded, uint32_t colour) {
    KeisenCell cell = RowCell(x1, x2, shaded, false, colour);
    cell.rect = {x1, 0, x2, 100};
    cell.lowerY = 1000;
    return cell;
}

KeisenHorizontal Bottom(int32_t x1, int32_t x2) {
    KeisenHorizontal line;
    line.y = 1000;
    line.start.x = x1;
    line.end.x = x2;
    return line;
}

struct Fill {
    int32_t left, top, right, bottom;
    uint32_t colour;
};

std::vector<Fill> Fills(const KeisenRecorder& out) {
    std::vector<Fill> fills;
    for (const auto& f : out.fills) fills.push_back({f.rect.left, f.rect.top, f.rect.right, f.rect.bottom, f.colour});
    return fills;
}

void ExpectFills(const std::vector<Fill>& got, const std::vector<Fill>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].left, want[i].left);
        EXPECT_EQ(got[i].top, want[i].top);
        EXPECT_EQ(got[i].right, want[i].right);
        EXPECT_EQ(got[i].bottom, want[i].bottom);
        EXPECT_EQ(got[i].colour, want[i].colour);
    }
}

TEST(KeisenCellFill, AShadedCellFillsItsPartOfTheRow) {
    // A cell that continues from above fills from the upper y, one that starts here from its top
    // line at the split y; an unshaded cell fills nothing.
    KeisenCells cells;
    cells.push_back(RowCell(0, 400, true, false));
    cells.push_back(RowCell(400, 800, true, true, 0x00FF00));
    cells.push_back(RowCell(800, 1200, false, false));
    KeisenRecorder out;
    FillRowCells(cells, {}, CKeisenLineContext{}, out);
    ExpectFills(Fills(out), {{0, 1000, 400, 2000, 0x0000FF}, {400, 1400, 800, 2000, 0x00FF00}});
    EXPECT_EQ(out.fills[1].style, kKeisenShadedBrush);
    EXPECT_TRUE(out.lines.empty());
    EXPECT_TRUE(out.Balanced());
}

TEST(KeisenCellFill, TheStripAboveATopLineBelongsToTheCellAbove) {
    // Two cells start here under three cells of the row above: the shaded ones above give the
    // strip their colour except where a bottom line of theirs closes them (600-700).
    KeisenCells cells;
    cells.push_back(RowCell(0, 500, false, true));
    cells.push_back(RowCell(500, 1000, false, true));
    KeisenCells above;
    above.push_back(CellAbove(0, 300, true, 0x111111));
    above.push_back(CellAbove(300, 800, true, 0x222222));
    above.push_back(CellAbove(800, 1000, false, 0x333333));
    const KeisenHorizontals bottoms{Bottom(600, 700)};
    KeisenRecorder out;
    FillRowCells(cells, {&above, &bottoms}, CKeisenLineContext{}, out);
    ExpectFills(Fills(out), {{0, 1000, 300, 1400, 0x111111},
                             {300, 1000, 500, 1400, 0x222222},
                             {500, 1000, 600, 1400, 0x222222},
                             {700, 1000, 800, 1400, 0x222222}});

    // A row above that does not end where this one begins gives no strip.
    for (KeisenCell& cell : above) cell.lowerY = 900;
    KeisenRecorder apart;
    FillRowCells(cells, {&above, &bottoms}, CKeisenLineContext{}, apart);
    EXPECT_TRUE(apart.fills.empty());
}

}  // namespace
}  // namespace vlk::testing
