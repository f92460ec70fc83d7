// The arithmetic of the ruled-table fit checks: the count of a row's full-width positions and
// the verdict on one line.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/layout/pages/table_fit_rules.h"

namespace vlk {
namespace {

TEST(TableFitRulesTest, CountsTheFullWidthPositionsOfARow) {
    // The expected counts come from halves: an entry stands for half a full-width position, so the
    // index of the last counted line is halved and rounded up. A vertical at index 8 gives 4, one
    // at index 3 gives 2.
    struct Case {
        const char* what;
        std::vector<uint16_t> flags;
        // Zero-based; a step past 0 adds four halves. With the last vertical at index 2, column 1
        // makes 2 + 4 = 6 halves, hence 3; column 2 makes 10, held to the item's 3 entries, hence
        // 2.
        int32_t lastCellColumn;
        // -1 marks a row in which no line was found, also when the item is empty.
        int32_t cells;
    };
    const Case cases[] = {
        {"no line at all", {0, 0, 0, 0}, 0, -1},
        {"empty item", {}, 0, -1},
        {"verticals at 0 and 8 of ten", {0x3, 0, 0, 0, 0, 0, 0, 0, 0x3, 0}, 0, 4},
        {"a closing rule under the last column", {0x3, 0, 0, 0x8, 0}, 0, 2},
        {"a horizontal whose line stands one further", {0x3, 0, 0, 0x18, 0, 0}, 0, 3},
        {"a vertical whose line stands two further", {0x3, 0, 0, 0x23, 0, 0, 0}, 0, 3},
        {"an odd count of halves rounds up", {0x3, 0, 0, 0x3, 0}, 0, 2},
        {"a later cell adds four halves", {0x3, 0, 0x3, 0, 0, 0, 0, 0}, 1, 3},
        {"a cell ended by a break counts one column less", {0x3, 0, 0x3, 0, 0, 0, 0, 0}, 0, 1},
        {"held to the item's length", {0x3, 0, 0x3}, 2, 2},
        {"a vertical with 0x20 before a plain vertical", {0x3, 0, 0x23, 0x3, 0, 0}, 0, 2},
        {"a horizontal with 0x20 before a vertical", {0x3, 0, 0x24, 0x3, 0, 0, 0}, 0, 3},
        {"a horizontal with 0x10 before a vertical", {0x3, 0, 0x14, 0x3, 0, 0}, 0, 2},
        {"a horizontal with 0x20 before a closing rule", {0x3, 0, 0x24, 0x8, 0, 0}, 0, 3},
    };
    for (const Case& c : cases) {
        // All rows share one expectation, so the trace is what names the failing row.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CountRowCells(c.flags, c.lastCellColumn), c.cells);
    }
    // Entries past the counted limit are not read.
    std::vector<uint16_t> wide(2000, 0);
    // The only line lies beyond the limit, so the row counts as having none.
    wide[1500] = 0x3;
    EXPECT_EQ(CountRowCells(wide, 0), -1);
    // Entry 1500 stays set: the result must come from index 10, and 10 halves make 5.
    wide[10] = 0x3;
    EXPECT_EQ(CountRowCells(wide, 0), 5);
}

TEST(TableFitRulesTest, JudgesOneTableLine) {
    // The base row sits exactly on both limits, 20 of 20 characters and 8000 of 8000 width, so a
    // single step over either one is enough to turn a verdict.
    TableLineFacts row;
    row.CrossesCells = true;
    row.Cells = 20;
    row.CharsPerLine = 20;
    row.WidthForCells = 8000;
    row.AvailableWidth = 8000;
    struct Case {
        const char* what;
        void (*change)(TableLineFacts&);
        int verdict;
        // Checked apart from the verdict, since a fitting line can go either way: grid mode 0 with
        // a paragraph value fits without adapting, while the unchanged base row fits and needs it.
        bool adapted;
    };
    // With a paragraph value in grid mode 1, 99 cells still fit because the width is within 8000;
    // once CountAfterWidth is set, 21 cells refuse despite that width.
    const Case cases[] = {
        {"cells = characters per line fit", [](TableLineFacts&) {}, kTableFitFits, true},
        {"one more refuses", [](TableLineFacts& f) { f.Cells = 21; }, kTableFitRefused, true},
        {"a line without cells is not examined", [](TableLineFacts& f) { f.CrossesCells = false; }, kTableFitUntouched, false},
        {"0x200000 never refuses", [](TableLineFacts& f) { f.PassedOver = true; f.Cells = 99; }, kTableFitUntouched, false},
        {"an uncountable row refuses", [](TableLineFacts& f) { f.Cells = -1; }, kTableFitRefused, true},
        {"grid mode 0 with a paragraph value is not tested",
         [](TableLineFacts& f) { f.HasParagraphValue = true; f.GridMode = 0; f.Cells = 99; }, kTableFitFits, false},
        {"grid mode 1: the width decides",
         [](TableLineFacts& f) { f.HasParagraphValue = true; f.GridMode = 1; f.Cells = 99; }, kTableFitFits, true},
        {"grid mode 1: too wide refuses",
         [](TableLineFacts& f) { f.HasParagraphValue = true; f.GridMode = 1; f.WidthForCells = 8001; }, kTableFitRefused, true},
        {"grid mode 1 with the count after the width",
         [](TableLineFacts& f) { f.HasParagraphValue = true; f.GridMode = 1; f.CountAfterWidth = true; f.Cells = 21; },
         kTableFitRefused, true},
        {"another grid mode counts",
         [](TableLineFacts& f) { f.HasParagraphValue = true; f.GridMode = 2; f.Cells = 21; }, kTableFitRefused, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case keeps one case's change, such as Cells = 99, out of the next.
        TableLineFacts facts = row;
        c.change(facts);
        EXPECT_EQ(TableLineFit(facts), c.verdict);
        EXPECT_EQ(TableLineNeedsAdapting(facts), c.adapted);
    }
    // Refused outweighs fits, and fits outweighs untouched; two untouched verdicts stay untouched.
    EXPECT_EQ(CombineTableFit(kTableFitUntouched, kTableFitFits), kTableFitFits);
    EXPECT_EQ(CombineTableFit(kTableFitFits, kTableFitRefused), kTableFitRefused);
    EXPECT_EQ(CombineTableFit(kTableFitUntouched, kTableFitUntouched), kTableFitUntouched);
}

}  // namespace
}  // namespace vlk
