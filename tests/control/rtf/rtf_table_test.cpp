/*
 * Checks how the writer turns stored ruled-line rows into RTF tables. Most tests put attribute
 * blocks, cell items and row ends into the store by hand, add a line grid to each row's block, and
 * compare the written words; the last one gets its row from the import instead. A row becomes a
 * table row only with a readable grid and an end, and is otherwise written as plain text.
 * Positions matter: the text is filled in first, and grids are then added from the back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "control/records/line_grid_item.h"
#include "control/rtf/rtf_import.h"
#include "control/styles/font_table.h"
#include "control/textstore/attr_block.h"
#include "tests/control/rtf/rtf_test_text.h"
#include "tests/support/memory_stream.h"

namespace vlk::rtf_test {
namespace {

constexpr uint16_t kUpper = 0x1;
constexpr uint16_t kLower = 0x2;
constexpr uint16_t kTop = 0x4;
constexpr uint16_t kBottom = 0x8;
// The ninth column holds only the line that closes the right cell, which lies in columns 4 to 7.
constexpr int32_t kWidth = 9;

// The cell takes columns first to end - 1. Flags 2 marks the cell that continues the one above it.
std::u16string Cell(char16_t first, char16_t end, char16_t flags = 0) { return Item(48, Units({first, end, 255, flags})); }

// Vertical lines at columns 0, 4 and 8; horizontal lines as given per column.
std::vector<LineGridEntry> Grid(uint16_t left, uint16_t right) {
    std::vector<LineGridEntry> entries(kWidth);
    for (int32_t column = 0; column < kWidth; ++column) {
        LineGridEntry& entry = entries[static_cast<size_t>(column)];
        if (column % 4 == 0) entry.Flags |= kUpper | kLower;
        if (column < 4) entry.Flags |= left;
        if (column >= 4 && column < 8) entry.Flags |= right;
    }
    return entries;
}

class RtfTableTest : public RtfTest {
protected:
    void SetGrid(int32_t blockPos, const std::vector<LineGridEntry>& entries) {
        const std::vector<char16_t> units = EncodeLineGridItem(entries);
        CAttrBlock block(&store);
        int32_t delta = 0;
        ASSERT_EQ(block.Attach(blockPos), 1);
        ASSERT_EQ(block.SetValue(kLineGridItemKey, static_cast<int32_t>(units.size()), units.data(), delta), 1);
    }
};

// Two rows of two cells; the left cells have no line between them and the lower one continues
// the upper one: one merged cell.
TEST_F(RtfTableTest, RuledRowsBecomeRowsOfCellsWithAVerticalMerge) {
    const std::u16string firstRow = Block(u"") + Cell(0, 4) + u"A" + Cell(4, 8) + u"B" + Units({14});
    const std::u16string secondRow = Block(u"") + Cell(0, 4, 2) + Cell(4, 8) + u"C" + Units({14});
    Fill(u"before\n" + firstRow + secondRow + u"after\n");
    const int32_t firstBlock = 7;
    const int32_t secondBlock = firstBlock + static_cast<int32_t>(firstRow.size());
    // The later block comes first: adding a grid lengthens its block, which would move secondBlock
    // if the first were done before it.
    SetGrid(secondBlock, Grid(kBottom, kBottom));
    // The left half has no bottom line here and no top line in the row below, which merges the two
    // cells. For the right half the bottom line in the upper row alone is enough to part B from C.
    SetGrid(firstBlock, Grid(kTop, kTop | kBottom));
    const std::string rtf = Rtf();

    EXPECT_TRUE(Has(rtf, "before}\\par\r\n\\pard \\trowd\\trgaph52\\trql\\ltrrow\\trbrdrt\\brdrs\\brdrw10")) << rtf;
    EXPECT_TRUE(Has(rtf, "\\trleft0\\trrh200\r\n\\clvmgf\\clbrdrt\\brdrs\\brdrw10\\brsp0\\brdrcf1")) << rtf;
    EXPECT_TRUE(Has(rtf, "\\cellx3779\r\n")) << rtf;
    EXPECT_TRUE(Has(rtf, "\\cellx7559\r\n")) << rtf;
    EXPECT_TRUE(Has(rtf, "\\pard\\intbl \\sl200\\slmult0 \\plain\\fs20\\cf1 {A}{\\cell }")) << rtf;
    EXPECT_TRUE(Has(rtf, "\\clvmrg\\clbrdrl")) << "the continued cell has no top line: " << rtf;
    EXPECT_TRUE(Has(rtf, "\\pard\\intbl {\\cell }\\pard\\intbl \\sl200\\slmult0 \\plain\\fs20\\cf1 {C}{\\cell }{\\row }"))
        << rtf;
    EXPECT_TRUE(Has(rtf, "{\\row }\\pard\r\n{\\plain\\fs20\\cf1 after}")) << rtf;
}

TEST_F(RtfTableTest, ARowWhoseGridCannotBeReadIsTextAgain) {
    // The block holds a grid item that is no whole number of entries.
    Fill(Block(u"") + Cell(0, 4) + u"A" + Units({14}) + u"z\n");
    const char16_t broken[] = {1, 2, 3};
    CAttrBlock block(&store);
    int32_t delta = 0;
    ASSERT_EQ(block.Attach(0), 1);
    ASSERT_EQ(block.SetValue(kLineGridItemKey, 3, broken, delta), 1);
    const std::string rtf = Rtf();
    EXPECT_FALSE(Has(rtf, "\\trowd")) << rtf;
    // The row's end, unit 14, is now written as the end of a paragraph.
    EXPECT_TRUE(Has(rtf, "A}\\par\r\n\\pard {\\plain\\fs20\\cf1 z}")) << rtf;
}

TEST_F(RtfTableTest, ARowWithoutItsEndIsTextAgain) {
    Fill(Block(u"") + Cell(0, 4) + u"A");
    SetGrid(0, Grid(kTop | kBottom, kTop | kBottom));
    const std::string rtf = Rtf();
    EXPECT_FALSE(Has(rtf, "\\trowd")) << rtf;
    EXPECT_TRUE(Has(rtf, "{\\plain\\fs20\\cf1 A}")) << rtf;
}


// A table read from RTF and written again keeps its cells' edges: each "\cellx" comes back
// within one column of the row's grid (160 columns over the text's 8504 twips), and the left
// edge at the first cell's column 2.
TEST_F(RtfTableTest, ATableReadFromRtfIsWrittenWithTheEdgesItWasReadWith) {
    const std::string_view read =
        "{\\rtf1\\ansi\\paperw11906\\margl1701\\margr1701\\pard before\\par"
        "\\trowd\\trleft0\\cellx3000\\cellx6000\\pard\\intbl A\\cell B\\cell\\row\\pard after\\par}";
    CFontTable fonts(nullptr);
    ASSERT_EQ(ImportRtf(test_support::MemoryStreamOf(read).Get(), store, fonts), kRtfImported);
    const std::string rtf = Rtf(&fonts);
    // The word goes into the pattern as it is, so it must hold no characters with a meaning there.
    // The sign is matched because RTF numbers can be negative.
    const auto valuesOf = [&rtf](const std::string& word) {
        std::vector<int> values;
        const std::regex pattern("\\\\" + word + "(-?[0-9]+)");
        for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), pattern); it != std::sregex_iterator(); ++it)
            values.push_back(std::stoi((*it)[1].str()));
        return values;
    };
    const std::vector<int> edges = valuesOf("cellx");
    ASSERT_EQ(edges.size(), 2u) << rtf;
    constexpr int kColumn = 8504 / 160;
    // The edges read were 3000 and 6000; 8504 / 160 is cut to 53, and that is the most either may
    // move.
    for (size_t i = 0; i < edges.size(); ++i) EXPECT_LE(std::abs(edges[i] - 3000 * static_cast<int>(i + 1)), kColumn) << rtf;
    // The table was read with \trleft0, but its first cell starts at column 2, so 2 * 8504 / 160 =
    // 106 twips comes back.
    EXPECT_EQ(valuesOf("trleft"), std::vector<int>{2 * 8504 / 160}) << rtf;
}

}  // namespace
}  // namespace vlk::rtf_test
