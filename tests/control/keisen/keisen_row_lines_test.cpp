#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "control/keisen/keisen_row_cells.h"
#include "control/keisen/keisen_row_lines.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/code48_item.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

constexpr uint16_t kBox = keisen_flag::kTopLine | keisen_flag::kBottomLine;
constexpr uint16_t kVertical = keisen_flag::kUpperVertical | keisen_flag::kLowerVertical;

// A table row opened by its attribute block: two cells "ab" and "あ", the row end 14; its grid
// has top and bottom lines from the first vertical line to the last.
class RowLinesFixture : public ::testing::Test {
protected:
    void Build(KeisenHalfSpan first, KeisenHalfSpan second, std::initializer_list<size_t> verticals) {
        CTextStore& body = document.Body();
        test::Append(body, u"ab\u3042\x0e");
        CCode48Item items(&body);
        const auto value = [](int32_t x) { return static_cast<uint16_t>(x); };
        EXPECT_GT(items.Insert(2, value(second.First), value(second.End), 255, 0, 0, nullptr, nullptr), 0);
        EXPECT_GT(items.Insert(0, value(first.First), value(first.End), 255, 0, 0, nullptr, nullptr), 0);
        const size_t last = std::max(verticals);
        grid.assign(last + 1, LineGridEntry{});
        for (size_t p = *verticals.begin(); p < last; ++p) {
            grid[p].Flags = kBox;
            SetLineSegment(grid[p], kTopSegment, 3, 0x112233);
        }
        for (const size_t p : verticals) grid[p].Flags |= kVertical;
        CAttrBlock block(&body);
        int32_t length = 0;
        int32_t delta = 0;
        EXPECT_EQ(block.Create(0, length), 1);
        const std::vector<char16_t> units = EncodeLineGridItem(grid);
        EXPECT_EQ(block.SetValue(kLineGridItemKey, static_cast<int32_t>(units.size()), units.data(), delta), 1);
        rowEnd = body.GetCount() - 1;
        EXPECT_EQ(cells.Load(body, 0, rowEnd), 1);
        EXPECT_EQ(cells.GetCount(), 2);
    }

    int32_t TextStart(int32_t cell) { return cells.GetCell(cell)->TextStart; }

    test::TestDocument document;
    std::vector<LineGridEntry> grid;
    CKeisenRowCells cells;
    int32_t rowEnd = 0;
};

// Cells [0, 4) and [4, 8) drawn on their lines at 0, 4 and 8.
class KeisenRowLinesTest : public RowLinesFixture {
protected:
    KeisenRowLinesTest() { Build({0, 4}, {4, 8}, {0, 4, 8}); }
};

// Cells [2, 6) and [8, 12) between their lines at 1, 7 and 13.
class KeisenRowLinesBetweenTest : public RowLinesFixture {
protected:
    KeisenRowLinesBetweenTest() { Build({2, 6}, {8, 12}, {1, 7, 13}); }
};

// A run takes the halves of its characters from its cell's first half on; a run that holds a
// cell's whole text takes the whole cell, and runs over several cells join.
TEST_F(KeisenRowLinesTest, ARunCoversTheHalvesOfItsCharactersOrWholeCells) {
    CTextStore& body = document.Body();
    const int32_t a = TextStart(0);
    const int32_t b = TextStart(1);
    struct Case {
        const char* what;
        int32_t from, to;
        KeisenHalfSpan covered;
    };
    const Case cases[] = {
        {"the whole row", 0, rowEnd, {0, 8}},
        {"one half-width character", a + 1, a + 2, {1, 2}},
        {"a cell's whole text", a, a + 2, {0, 4}},
        {"the full-width text of a cell, its row end left out", b, b + 1, {4, 8}},
        {"from a character into the next cell", a + 1, b + 1, {1, 8}},
        {"a cell item alone, no character", cells.GetCell(1)->ItemPos, b, {}},
        {"nothing", a + 1, a + 1, {}},
        {"outside the row", rowEnd, rowEnd + 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CoveredHalves(body, 0, rowEnd, c.from, c.to), c.covered);
    }
}

// A whole cell reaches out to the lines beside it, a part of one does not.
TEST_F(KeisenRowLinesBetweenTest, AWholeCellTakesTheLinesBesideIt) {
    CTextStore& body = document.Body();
    const int32_t a = TextStart(0);
    const int32_t b = TextStart(1);
    EXPECT_EQ(CoveredHalves(body, 0, rowEnd, a, a + 2), (KeisenHalfSpan{1, 7}));
    EXPECT_EQ(CoveredHalves(body, 0, rowEnd, 0, rowEnd), (KeisenHalfSpan{1, 13}));
    EXPECT_EQ(CoveredHalves(body, 0, rowEnd, a + 1, a + 2), (KeisenHalfSpan{3, 4}));
    std::vector<char16_t> units;
    ASSERT_EQ(ClearedRowGrid(body, 0, CoveredHalves(body, 0, rowEnd, b, b + 1), units), 1);
    std::vector<LineGridEntry> cleared;
    ASSERT_TRUE(DecodeLineGridItem(units, cleared));
    EXPECT_EQ(cleared[7].Flags, 0) << "the line between the cells and the second cell's top over it";
    EXPECT_EQ(cleared[13].Flags, 0);
    EXPECT_EQ(cleared[6].Flags, kBox) << "the first cell's lines stay";
    EXPECT_EQ(cleared[1].Flags, kBox | kVertical);
}

// A cell without text beside the others (a row's margin) is held by a run over it, not by one
// that begins at its item, as a selection from the end of the row above does.
TEST_F(KeisenRowLinesBetweenTest, AnEmptyCellIsHeldOnlyByARunOverIt) {
    CTextStore& body = document.Body();
    CCode48Item items(&body);
    const int32_t margin = rowEnd - 1;  // before the row end
    ASSERT_GT(items.Insert(margin, 14, 20, 255, 0, 0, nullptr, nullptr), 0);
    rowEnd = body.GetCount() - 1;
    EXPECT_EQ(CoveredHalves(body, 0, rowEnd, 0, rowEnd), (KeisenHalfSpan{1, 20}));
    EXPECT_EQ(CoveredHalves(body, 0, rowEnd, margin, rowEnd), (KeisenHalfSpan{}));
    EXPECT_EQ(CoveredHalves(body, 0, rowEnd, TextStart(1), rowEnd), (KeisenHalfSpan{7, 20}));
}

// The lines over a span go: horizontals over its halves, verticals at them and at its right
// edge; a position left without lines loses its record. Nothing to clear, or no grid, says so.
TEST_F(KeisenRowLinesTest, ClearingTakesTheLinesOverTheSpan) {
    CTextStore& body = document.Body();
    std::vector<char16_t> units;
    ASSERT_EQ(ClearedRowGrid(body, 0, {0, 4}, units), 1);
    std::vector<LineGridEntry> cleared;
    ASSERT_TRUE(DecodeLineGridItem(units, cleared));
    ASSERT_EQ(cleared.size(), grid.size());
    for (size_t p = 0; p < 4; ++p) {
        EXPECT_EQ(cleared[p].Flags, 0) << p;
        EXPECT_EQ(cleared[p].Record, LineGridEntry{}.Record) << p;
    }
    EXPECT_EQ(cleared[4].Flags, kBox) << "the right edge's vertical goes, its horizontals stay";
    EXPECT_EQ(LineSegmentStyle(cleared[4], kTopSegment), 3);
    EXPECT_EQ(cleared[5].Flags, kBox);
    EXPECT_EQ(cleared[8].Flags, kVertical);

    ASSERT_EQ(ClearedRowGrid(body, 0, {5, 100}, units), 1);
    ASSERT_TRUE(DecodeLineGridItem(units, cleared));
    EXPECT_EQ(cleared[8].Flags, 0) << "a span past the grid ends at its last position";
    EXPECT_EQ(cleared[4].Flags, kBox | kVertical);

    std::vector<char16_t> untouched;
    EXPECT_EQ(ClearedRowGrid(body, 0, {}, untouched), 0);
    grid[1].Flags = 0;
    grid[2].Flags = 0;
    CAttrBlock block(&body);
    int32_t delta = 0;
    ASSERT_EQ(block.Attach(0), 1);
    const std::vector<char16_t> open = EncodeLineGridItem(grid);
    ASSERT_EQ(block.SetValue(kLineGridItemKey, static_cast<int32_t>(open.size()), open.data(), delta), 1);
    EXPECT_EQ(ClearedRowGrid(body, 0, {1, 2}, untouched), 0) << "no line over the span";
    EXPECT_TRUE(untouched.empty());
    // A text without a block, or with a grid item that is not whole, has no grid.
    test::TestDocument plain;
    test::Append(plain.Body(), u"ab");
    EXPECT_EQ(ClearedRowGrid(plain.Body(), 0, {0, 4}, untouched), -1);
    ASSERT_EQ(block.SetValue(kLineGridItemKey, 3, u"\x1\x2\x3", delta), 1);
    EXPECT_EQ(ClearedRowGrid(body, 0, {0, 4}, untouched), -1);
}

}  // namespace
}  // namespace vlk
