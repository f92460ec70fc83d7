// Snapping points to the layout grid: the minor steps of a line grid by mode, the grid line
// before a point left of the origin, manuscript cells, and the origin and steps read from the
// grid settings over a page.

#include <gtest/gtest.h>

#include <climits>

#include "control/view/grid/grid_metrics.h"
#include "control/view/grid/grid_painter.h"
#include "control/view/grid/grid_snapper.h"
#include "control/view/panes/view_settings_blocks.h"

namespace vlk::testing {
namespace {

TEST(GridSnapper, DefaultsAreStep2000AndMinor500) {
    const CGridSnapper snapper;
    EXPECT_EQ(snapper.stepX, 2000);
    EXPECT_EQ(snapper.stepY, 2000);
    EXPECT_EQ(snapper.minorX, 500);
    EXPECT_EQ(snapper.minorY, 500);
    EXPECT_EQ(snapper.cellX, 2000);
    EXPECT_EQ(snapper.origin, (plat::gfx::Point{0, 0}));
}

TEST(GridSnapper, ALineGridSnapsTheRestToItsMinorSteps) {
    CGridSettings grid;
    grid.pattern = grid_pattern::kLines;
    grid.hInterval = grid.vInterval = 2000;
    grid.hSnapDivide = grid.vSnapDivide = 4;
    const CGridSnapper snapper(grid, CGridTextArea{}, {0, 0, 20000, 30000}, {3000, 3000, 17000, 27000});
    struct Case {
        int32_t v, mode, snapped;
    };
    const Case cases[] = {
        {4240, snap_mode::kNearest, 4000}, {4260, snap_mode::kNearest, 4500}, {4250, snap_mode::kNearest, 4500},
        {5900, snap_mode::kNearest, 6000},
        {4000, snap_mode::kBefore, 3500},  // a rest of 0 goes one minor step back
        {4700, snap_mode::kBefore, 4500}, {4500, snap_mode::kBefore, 4000},
        {4500, snap_mode::kAfter, 5000}, {4000, snap_mode::kAfter, 4500}, {5999, snap_mode::kAfter, 6000},
        {4700, 0, 4000}, {4700, 7, 4000},
        // Left of the origin the grid line before the point counts, not the origin.
        {-700, snap_mode::kNearest, -500}, {-1240, snap_mode::kNearest, -1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(snapper.Snap({c.v, c.v}, c.mode, c.mode), (plat::gfx::Point{c.snapped, c.snapped}))
            << c.v << " mode " << c.mode;
    }
}

TEST(GridSnapper, APointLeftOfTheOriginSnapsToTheLineBeforeIt) {
    CGridSettings grid;
    grid.pattern = grid_pattern::kCrosses;
    grid.isAdjustMargin = 1;
    grid.hInterval = grid.vInterval = 2000;
    grid.hSnapDivide = grid.vSnapDivide = 4;
    const CGridSnapper snapper(grid, CGridTextArea{}, {0, 0, 20000, 30000}, {1000, 1000, 17000, 27000});
    EXPECT_EQ(snapper.origin, (plat::gfx::Point{1000, 1000}));
    // 300 lies 700 past the line at -1000: the nearest minor position is -500, not the origin.
    EXPECT_EQ(snapper.Snap({300, 300}, snap_mode::kNearest, snap_mode::kNearest), (plat::gfx::Point{500, 500}));
    EXPECT_EQ(snapper.Snap({300, 300}, snap_mode::kBefore, snap_mode::kAfter), (plat::gfx::Point{0, 500}));
}

TEST(GridSnapper, AManuscriptGridSnapsToItsCells) {
    CGridSnapper snapper;
    snapper.pattern = grid_pattern::kManuscript;
    constexpr int32_t kStep = 1500, kCell = 1000;
    struct Case {
        int64_t rest;
        int32_t mode;
        int64_t snapped;
    };
    const Case cases[] = {
        {499, snap_mode::kNearest, 0},     {500, snap_mode::kNearest, kCell}, {1249, snap_mode::kNearest, kCell},
        {1250, snap_mode::kNearest, kStep}, {0, snap_mode::kBefore, kCell - kStep}, {1000, snap_mode::kBefore, 0},
        {1001, snap_mode::kBefore, kCell}, {999, snap_mode::kAfter, kCell},     {1000, snap_mode::kAfter, kStep},
        {1499, snap_mode::kAfter, kStep},  {1500, snap_mode::kAfter, kCell + kStep}, {700, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(snapper.SnapRemainder(c.rest, kStep, 500, kCell, c.mode), c.snapped) << c.rest << " mode " << c.mode;
    }
}

TEST(GridSnapper, TheGridOverAPageGivesOriginStepsAndCells) {
    CGridTextArea area;
    area.present = true;
    area.vertical = true;
    area.charPitch = 500;
    area.linePitch = 900;
    area.baseCharSize = 1000;
    CGridSettings grid;
    grid.pattern = grid_pattern::kManuscript;
    grid.unit = 3;
    grid.lcHInterval = 2;
    grid.lcVInterval = 3;
    grid.lcHSnapDivide = grid.lcVSnapDivide = 4;
    const CGridSnapper manuscript(grid, area, {0, 0, 20000, 30000}, {2000, 1500, 18000, 28000});
    // The body's right edge in vertical writing; the pitches exchanged; no minor division.
    EXPECT_EQ(manuscript.origin, (plat::gfx::Point{18000, 1500}));
    EXPECT_EQ(manuscript.stepX, 900 * 3);
    EXPECT_EQ(manuscript.stepY, 500 * 2);
    EXPECT_EQ(manuscript.minorX, manuscript.stepX);
    EXPECT_EQ(manuscript.minorY, manuscript.stepY);
    EXPECT_EQ(manuscript.cellX, 3000);  // the base size times 3, exchanged
    EXPECT_EQ(manuscript.cellY, 1000);  // half the base size times 2

    grid.pattern = grid_pattern::kLines;
    const CGridSnapper lines(grid, area, {0, 0, 20000, 30000}, {2000, 1500, 18000, 28000});
    EXPECT_EQ(lines.origin, (plat::gfx::Point{20000, 0}));  // the page, not kept to the margins
    EXPECT_EQ(lines.minorX, 900 * 3 / 4);
}

TEST(GridSnapper, ExtremeSettingsAndPointsStayWithinThePlane) {
    constexpr int32_t kExtremes[] = {INT32_MIN, -1, 0, 1, 3, INT32_MAX};
    for (const int32_t value : kExtremes) {
        CGridSettings grid;
        grid.pattern = value == 3 ? grid_pattern::kManuscript : grid_pattern::kLines;
        grid.unit = value == 3 ? 3 : 0;
        grid.hInterval = grid.vInterval = grid.lcHInterval = grid.lcVInterval = value;
        grid.hSnapDivide = grid.vSnapDivide = grid.lcHSnapDivide = grid.lcVSnapDivide = value;
        CGridTextArea area;
        area.present = true;
        area.charPitch = area.linePitch = area.baseCharSize = value;
        const CGridSnapper snapper(grid, area, {value, value, INT32_MAX, INT32_MAX}, {0, 0, value, value});
        EXPECT_GE(snapper.stepX, 1);
        EXPECT_GE(snapper.minorX, 1);
        for (const int32_t v : kExtremes) {
            for (const int32_t mode : {0, 1, 2, 3}) static_cast<void>(snapper.Snap({v, v}, mode, mode));
        }
    }
}

}  // namespace
}  // namespace vlk::testing
