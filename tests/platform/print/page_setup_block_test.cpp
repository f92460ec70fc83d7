/*
 * Checks the page setup block, which holds measurements by position, and the grid arithmetic
 * beneath it. Tests fill a block through Put, choose a column form where they need one, and then
 * call RecomputePageSetup, which derives spacings and counts from the stored inputs; Get reads the
 * results. Derived values are therefore current only after a recompute. Limits are checked as
 * well: refused areas and columns, zero divisors and results too large for 32 bits.
 */
#include "platform/print/page_setup_block.h"

#include <gtest/gtest.h>

#include "platform/print/page_grid.h"

namespace plat {
namespace {

void Put(PageSetupBlock& block, PageSetupPosition position, int32_t value) {
    SetPageSetupValue(PageSetupValueAt(block, position), value);
}

int32_t Get(const PageSetupBlock& block, PageSetupPosition position) { return PageSetupValueAt(block, position).Read(); }

// An A4 page with 2000 margins, a 1050 character and the given pitches.
PageSetupBlock PageWithPitches(int32_t charPitch, int32_t linePitch) {
    PageSetupBlock block;
    // The 9 is the number of areas, the most a block accepts, and not a paper code.
    EXPECT_TRUE(CreatePageSetupBlock(block, 9, kPageSetupGridKind, nullptr));
    Put(block, PageSetupPosition::PaperWidth, 21000);
    Put(block, PageSetupPosition::PaperHeight, 29700);
    for (auto margin : {PageSetupPosition::TopMargin, PageSetupPosition::BottomMargin, PageSetupPosition::LeftMargin,
                        PageSetupPosition::RightMargin}) {
        // Margins of 2000 on each side leave a text area of 17000 by 25700, the figures behind the
        // counts expected below.
        Put(block, margin, 2000);
    }
    Put(block, PageSetupPosition::CharSizeScaled, 1050);
    Put(block, PageSetupPosition::CharWidthScaled, 1050);
    Put(block, PageSetupPosition::CharPitch, charPitch);
    Put(block, PageSetupPosition::LinePitch, linePitch);
    return block;
}

TEST(PageSetupBlockTest, CreationAndSelectionRefuseWhatTheBlockLacks) {
    PageSetupBlock block;
    EXPECT_FALSE(CreatePageSetupBlock(block, 0, kPageSetupGridKind, nullptr));
    EXPECT_FALSE(CreatePageSetupBlock(block, 10, kPageSetupGridKind, nullptr));
    EXPECT_FALSE(CreatePageSetupBlock(block, 9, 1, nullptr));

    PrintValueBlock stored;
    InitPrintValueBlock(stored);
    ASSERT_TRUE(CreatePageSetupBlock(block, 3, kPageSetupGridKind, &stored));
    EXPECT_EQ(block.storedSetup, stored);
    EXPECT_TRUE(SelectPageSetupArea(block, 2));
    // Three areas are numbered 0 to 2. A refused selection changes nothing, so area 2 is still
    // current afterwards.
    EXPECT_FALSE(SelectPageSetupArea(block, 3));
    EXPECT_FALSE(SelectPageSetupArea(block, -1));
    EXPECT_EQ(CurrentPageSetupArea(block), 2);
    EXPECT_FALSE(SelectPageSetupColumns(block, 4));
    EXPECT_TRUE(SelectPageSetupColumns(block, 3));
    // Forms exist for two and three columns, at index 0 and 1.
    EXPECT_EQ(&SelectedColumnForm(block), &block.columnForms[1]);

    ReleasePageSetupBlock(block);
    EXPECT_EQ(block.areaCount, 0);
    EXPECT_FALSE(block.storedSetup.has_value());
}

TEST(PageSetupBlockTest, RecomputeDerivesSpacingsAndGridCounts) {
    PageSetupBlock block = PageWithPitches(525, 1575);
    SetPageSetupGridFlag(block, 1);
    // The selection comes first because SelectedColumnForm refers to the form of the chosen column
    // count.
    ASSERT_TRUE(SelectPageSetupColumns(block, 2));
    SetPageSetupValue(SelectedColumnForm(block).gap, 1000);
    SetPageSetupValue(SelectedColumnForm(block).unit, 525);

    EXPECT_EQ(RecomputePageSetup(block), kPageSetupGridFits);
    EXPECT_EQ(Get(block, PageSetupPosition::CharSpacingAbsolute), 0);
    EXPECT_EQ(Get(block, PageSetupPosition::CharSpacingRelative), 0);
    // The line pitch exceeds the character by 1575 - 1050 = 525, which is 500 thousandths of 1050.
    EXPECT_EQ(Get(block, PageSetupPosition::LineSpacingAbsolute), 525);
    EXPECT_EQ(Get(block, PageSetupPosition::LineSpacingRelative), 500);
    // Counts are rounded down: 17000 / 525 is 32.4 and gives 32, and 25700 / 1575 is 16.3 and
    // gives 16.
    EXPECT_EQ(Get(block, PageSetupPosition::CharsPerLine), 32);
    EXPECT_EQ(Get(block, PageSetupPosition::LinesPerPage), 25700 / 1575);
    EXPECT_EQ(block.columnForms[0].spacing.Read(), 0);
    // The gap comes off before the width is shared: 16000 / 2 = 8000 for each column, and 8000 /
    // 525 gives 15.
    EXPECT_EQ(block.columnForms[0].count.Read(), (17000 - 1000) / 2 / 525);
    EXPECT_EQ(PageSetupStatus(block, kPageSetupGridFits), kPageSetupGridFits);
}

TEST(PageSetupBlockTest, ZeroCharacterAndPitchesGiveZeroNotAFault) {
    PageSetupBlock block = PageWithPitches(0, 0);
    Put(block, PageSetupPosition::CharSizeScaled, 0);
    Put(block, PageSetupPosition::CharWidthScaled, 0);
    SetPageSetupGridFlag(block, 1);
    ASSERT_TRUE(SelectPageSetupColumns(block, 3));
    SetPageSetupValue(SelectedColumnForm(block).unit, 0);

    // Character size, pitches and column unit would all be divisors. Each quotient becomes 0 and
    // the result does not report a grid that fits.
    EXPECT_EQ(RecomputePageSetup(block), 0u);
    EXPECT_EQ(Get(block, PageSetupPosition::CharSpacingRelative), 0);
    EXPECT_EQ(Get(block, PageSetupPosition::LineSpacingRelative), 0);
    EXPECT_EQ(Get(block, PageSetupPosition::CharsPerLine), 0);
    EXPECT_EQ(Get(block, PageSetupPosition::LinesPerPage), 0);
    EXPECT_EQ(block.columnForms[1].count.Read(), 0);
}

TEST(PageSetupBlockTest, FrameModeDropsSplitAndColumnForms) {
    PageSetupBlock block = PageWithPitches(525, 1050);
    SetPageSetupGridFlag(block, 1);
    Put(block, PageSetupPosition::SplitMode, 1);
    Put(block, PageSetupPosition::SplitGap, 1000);
    SetPageSetupValue(block.columnForms[0].unit, 525);
    // Frame mode has to be set before the recompute. The line then counts over the undivided
    // 17000, again 32 characters, despite the split settings, and the column form's unit and count
    // end at 0.
    SetPageSetupFrameMode(block, 1);

    RecomputePageSetup(block);
    EXPECT_EQ(Get(block, PageSetupPosition::CharsPerLine), 32);
    EXPECT_EQ(block.columnForms[0].unit.Read(), 0);
    EXPECT_EQ(block.columnForms[0].count.Read(), 0);
}

TEST(PageGridTest, ExtremeInputsSaturateInsteadOfOverflowing) {
    PageGridChars chars;
    chars.size = INT32_MAX;
    chars.width = INT32_MAX;
    chars.ratio = INT32_MAX;
    chars.charSpacing = INT32_MAX - 1;
    EXPECT_EQ(CountingCharPitch(chars), INT32_MAX);
    EXPECT_EQ(ColumnFormUnit(chars, INT32_MAX - 1), INT32_MAX);
    // 2^40 does not fit in 32 bits, so the quotient is held at the largest value instead of losing
    // its upper bits.
    EXPECT_EQ(DivideOrZero(INT64_C(1) << 40, 1), INT32_MAX);
    EXPECT_EQ(DivideOrZero(5, 0), 0);
    EXPECT_EQ(ColumnFormCount(1000, 0, 0, 10), 0);
}

}  // namespace
}  // namespace plat
