// RTF table rows read into ruled-line rows, and written back by the writer as rows and cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "control/keisen/keisen_row_cells.h"
#include "control/records/line_grid_item.h"
#include "control/rtf/rtf_import.h"
#include "control/rtf/rtf_table_builder.h"
#include "control/styles/font_table.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/item_scan.h"
#include "tests/control/rtf/rtf_test_text.h"
#include "tests/support/memory_stream.h"

namespace vlk::rtf_test {
namespace {

// The outer brace stays open here; Read() closes it, so the bodies handed to it must balance their
// own braces. The colour table opens with an empty entry, which makes red colour 1, the one that
// \brdrcf1 and \clcfpat1 name in the tests below.
constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 IPAMincho;}}{\\colortbl;\\red255\\green0\\blue0;}";
constexpr std::string_view kBox = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";

// Matches do not overlap: the search resumes behind each one. The words must not be empty, since
// an empty match does not move the search on and the loop would not end.
size_t Count(const std::string& text, std::string_view what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

class RtfTableReaderTest : public RtfTest {
protected:
    void Read(std::string_view body) { ReadDocument(std::string(kHeader) + std::string(body) + "}"); }
    // The assertion returns from this helper only; a test goes on after a failed import. The store
    // is not emptied here, so tests that read a second document delete the old text first.
    void ReadDocument(const std::string& rtf) {
        ASSERT_EQ(ImportRtf(test_support::MemoryStreamOf(rtf).Get(), store, fonts), kRtfImported);
    }
    // The positions of the cell separators that end the row lines; a unit 14 inside an item
    // (a cell item's column, say) is none.
    std::vector<int32_t> Separators() {
        std::vector<int32_t> found;
        CStoreUnitCursor cursor(store, CStoreUnitCursor::Direction::kForward);
        for (int32_t pos = 0; pos < cursor.TextLength();) {
            const item_scan::Element element = item_scan::ReadElement(cursor, pos);
            if (element.kind == item_scan::ElementKind::kDamaged) break;
            char16_t unit = 0;
            if (element.kind == item_scan::ElementKind::kOrdinary && cursor.At(pos, unit) && unit == u'\x0E') {
                found.push_back(pos);
            }
            // The minimum of 1 keeps the loop moving past an element whose length is zero.
            pos += std::max(element.length, 1);
        }
        return found;
    }
    int32_t FirstRowEnd() {
        const std::vector<int32_t> ends = Separators();
        return ends.empty() ? -1 : ends.front();
    }
    // The grid of the ruled row whose block opens at the n-th cell separator's paragraph.
    std::vector<LineGridEntry> GridOfRow(int32_t row) {
        const std::vector<int32_t> ends = Separators();
        // Rows are counted in line paragraphs, so a row of three lines takes three numbers. Row 0
        // is taken to open at the store's first unit, which holds only when no text stands before
        // the table. With too few separators, at() throws.
        const int32_t at = row == 0 ? 0 : ends.at(static_cast<size_t>(row - 1)) + 1;
        std::vector<LineGridEntry> entries;
        EXPECT_TRUE(ReadLineGridItem(store, at, -1, entries));
        return entries;
    }

    // Handed to the import only: the tests here call Rtf() without it, so the written RTF has an
    // empty font table.
    CFontTable fonts{nullptr};
};

// The spaces behind \intbl and \row only end those words, so text can follow them directly. The
// caller supplies each \cell, the last one included.
std::string Row(std::string_view definition, std::string_view cells) {
    return "\\trowd" + std::string(definition) + "\\pard\\intbl " + std::string(cells) + "\\row ";
}

TEST_F(RtfTableReaderTest, ARowReadAndWrittenGivesTheSameRowsAndCells) {
    const std::string cells3 = std::string(kBox) + "\\cellx2000" + std::string(kBox) + "\\cellx4000" +
                               std::string(kBox) + "\\cellx6000";
    Read("before\\par " + Row(cells3, "A\\cell B\\cell C\\cell") + Row(cells3, "D\\cell \\cell F\\cell") +
         "\\pard after\\par");
    EXPECT_EQ(Separators().size(), 2u);
    const std::string rtf = Rtf();
    EXPECT_EQ(Count(rtf, "\\trowd"), 2u) << rtf;
    EXPECT_EQ(Count(rtf, "\\cellx"), 6u) << rtf;
    EXPECT_EQ(Count(rtf, "{\\cell }"), 6u) << rtf;
    EXPECT_EQ(Count(rtf, "{\\row }"), 2u) << rtf;
    for (const char* text : {"A}{\\cell }", "B}{\\cell }", "C}{\\cell }{\\row }", "D}{\\cell }", "F}{\\cell }{\\row }"}) {
        EXPECT_TRUE(Has(rtf, text)) << text << "\n" << rtf;
    }
    EXPECT_TRUE(Has(rtf, "\\clbrdrt\\brdrs")) << rtf;
    EXPECT_TRUE(Has(rtf, "before}\\par")) << rtf;
    EXPECT_TRUE(Has(rtf, "after}")) << rtf;
    // The cells' right edges keep their order.
    std::vector<int32_t> edges;
    for (size_t at = rtf.find("\\cellx"); at != std::string::npos && edges.size() < 3; at = rtf.find("\\cellx", at + 1)) {
        // \cellx is six characters long; stoi reads the number behind it and stops at the first
        // character that is no digit. The loop ends at three edges, which are the first row's.
        edges.push_back(std::stoi(rtf.substr(at + 6)));
    }
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_LT(edges[0], edges[1]);
    EXPECT_LT(edges[1], edges[2]);
}

// The right edges of the written cells, in order.
std::vector<int32_t> CellEdges(const std::string& rtf) {
    std::vector<int32_t> edges;
    for (size_t at = rtf.find("\\cellx"); at != std::string::npos; at = rtf.find("\\cellx", at + 1)) {
        edges.push_back(std::stoi(rtf.substr(at + 6)));
    }
    return edges;
}

TEST_F(RtfTableReaderTest, ARowWrittenAndReadAgainKeepsItsEdgesAndLines) {
    // The writer finds each cell's right line in the column after the cell and puts the cell's
    // edge on it, so edges do not drift from one read and write to the next.
    const std::string box = std::string(kBox);
    // The text is 11906 - 2 * 1700 = 8506 twips wide, so the last edge at 6000 lies well inside
    // it.
    Read("\\paperw11906\\paperh16838\\margl1700\\margr1700\\margt1700\\margb1700 " +
         Row(box + "\\cellx2000" + box + "\\cellx4000" + box + "\\cellx6000", "A\\cell B\\cell C\\cell"));
    const std::string first = Rtf();
    EXPECT_EQ(Count(first, "\\clbrdrr"), 3u) << first;
    EXPECT_EQ(Count(first, "\\clbrdrl"), 3u) << first;
    // The test's store has no fonts: the written table of them is empty.
    std::string again = first;
    const size_t fonts = again.find("{\\fonttbl}");
    ASSERT_NE(fonts, std::string::npos);
    // {\fonttbl} is the 10 characters replaced. The first read had this font as font 0, so the
    // second one is given it too.
    again.replace(fonts, 10, "{\\fonttbl{\\f0\\fnil\\fcharset128 IPAMincho;}}");
    static_cast<void>(store.DeleteChars(0, store.GetCount() - 1));
    ReadDocument(again);
    const std::string second = Rtf();
    ASSERT_EQ(CellEdges(first).size(), 3u) << first;
    // The first read may move edges onto the grid, but a second pass must change nothing. The
    // check at the end allows that first move 150 twips, just under three columns of about 53.
    EXPECT_EQ(CellEdges(second), CellEdges(first)) << second;
    EXPECT_EQ(Count(second, "\\clbrdrr"), 3u) << second;
    for (const int32_t edge : CellEdges(first)) EXPECT_GT(edge, 0);
    EXPECT_NEAR(CellEdges(first)[2], 6000, 150) << "the last edge near where it was read";
}

TEST_F(RtfTableReaderTest, AVerticalMergeHasNoLineBetweenItsCellsAndIsWrittenAsOne) {
    const std::string first = "\\clvmgf" + std::string(kBox) + "\\cellx3000" + std::string(kBox) + "\\cellx6000";
    const std::string second = "\\clvmrg" + std::string(kBox) + "\\cellx3000" + std::string(kBox) + "\\cellx6000";
    // The lower cell of a merge has no text but still needs its \cell, or R2 would land in the
    // first column.
    Read(Row(first, "M\\cell R1\\cell") + Row(second, "\\cell R2\\cell"));
    const std::vector<LineGridEntry> upper = GridOfRow(0);
    const std::vector<LineGridEntry> lower = GridOfRow(1);
    ASSERT_FALSE(upper.empty());
    ASSERT_EQ(upper.size(), lower.size());
    // Column 2 lies inside the merged cell: no bottom line above, no top line below.
    EXPECT_EQ(upper[2].Flags & 0x8, 0);
    EXPECT_EQ(lower[2].Flags & 0x4, 0);
    EXPECT_NE(upper[2].Flags & 0x4, 0) << "the merge's top line";
    const std::string rtf = Rtf();
    EXPECT_TRUE(Has(rtf, "\\clvmgf")) << rtf;
    EXPECT_TRUE(Has(rtf, "\\clvmrg")) << rtf;
}

// The line paragraphs of a tall row are one row again, as tall as its lines; a cell merged with
// the row below stays merged across the rows.
TEST_F(RtfTableReaderTest, ATallRowIsWrittenAsOneRowOverItsLines) {
    const std::string box = std::string(kBox);
    const std::string tall = "\\trrh1000\\clvmgf" + box + "\\cellx3000" + box + "\\cellx6000";
    const std::string next = "\\clvmrg" + box + "\\cellx3000" + box + "\\cellx6000";
    Read(Row(tall, "A\\cell B\\cell") + Row(next, "\\cell D\\cell"));
    // \trrh1000 makes three line paragraphs, the row without a height one. Four grids thus come
    // back as two rows, and each merge word appears once instead of once for each line.
    ASSERT_EQ(Separators().size(), 4u) << "three lines and one";
    const std::string rtf = Rtf();
    EXPECT_EQ(Count(rtf, "{\\row }"), 2u) << rtf;
    EXPECT_EQ(Count(rtf, "\\clvmgf"), 1u) << rtf;
    EXPECT_EQ(Count(rtf, "\\clvmrg"), 1u) << rtf;
    const size_t first = rtf.find("\\trrh");
    const size_t second = rtf.find("\\trrh", first + 1);
    ASSERT_NE(second, std::string::npos) << rtf;
    // \trrh is five characters long. The ratio is compared, not the heights, so the test does not
    // depend on the height of a line.
    EXPECT_EQ(std::stoi(rtf.substr(first + 5)), 3 * std::stoi(rtf.substr(second + 5))) << rtf;
    for (const char* text : {"A}{\\cell }", "B}{\\cell }{\\row }", "D}{\\cell }{\\row }"}) {
        EXPECT_TRUE(Has(rtf, text)) << text << "\n" << rtf;
    }
}

TEST_F(RtfTableReaderTest, RowHeightGivesLineParagraphsAndAbsentBordersNullLines) {
    Read(Row("\\trrh1000\\cellx3000", "tall\\cell") + Row("\\cellx3000", "one\\cell"));
    EXPECT_EQ(Separators().size(), 4u) << "three lines for 1000 twips, one without a height";
    // A cell without borders is closed all round by null lines, which draw nothing.
    const std::vector<LineGridEntry> grid = GridOfRow(3);
    CKeisenRowCells cells;
    ASSERT_EQ(cells.Load(store, Separators()[2] + 1, Separators()[3]), 1);
    ASSERT_GE(cells.GetCount(), 1);
    const KeisenCellHeader& cell = cells.GetCell(0)->Header;
    // The cell covers columns First to End - 1. Its left line is in First - 1 and its right one in
    // End + 1, because a boundary takes two columns and has its line in the second. Top and bottom
    // are checked on the first and last columns inside.
    const struct {
        int32_t column;
        uint16_t bit;
        int32_t segment;
    } lines[] = {{cell.First - 1, 0x1, kUpperVerticalSegment}, {cell.First - 1, 0x2, kLowerVerticalSegment},
                 {cell.End + 1, 0x1, kUpperVerticalSegment},   {cell.First, 0x4, kTopSegment},
                 {cell.End - 1, 0x8, kBottomSegment}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.column);
        const LineGridEntry& entry = grid.at(static_cast<size_t>(line.column));
        // Both must hold: the bit says that the grid has a line there, and the null segment that
        // it draws nothing. A missing bit would leave the cell open on that side.
        EXPECT_NE(entry.Flags & line.bit, 0);
        EXPECT_TRUE(IsNullLineSegment(entry, line.segment));
    }
}

TEST_F(RtfTableReaderTest, BorderlessRowsAreClosedByNullLinesAndWrittenWithoutBorders) {
    const std::string definition = "\\trleft1000\\cellx3000\\cellx5000";
    Read(Row(definition, "a\\cell b\\cell") + Row(definition, "c\\cell d\\cell"));
    // Under every column of the first row, its margins' too, a bottom line: the second row's
    // cells are cells of their own.
    for (const LineGridEntry& entry : GridOfRow(0)) {
        EXPECT_NE(entry.Flags & 0x8, 0);
        EXPECT_TRUE(IsNullLineSegment(entry, kBottomSegment));
    }
    const std::string rtf = Rtf();
    EXPECT_EQ(Count(rtf, "\\trowd"), 2u) << rtf;
    EXPECT_EQ(Count(rtf, "\\cellx"), 4u) << rtf;
    // Null lines are not borders to the writer, yet they still part the rows: with no line between
    // them the cells would count as merged and \clvm words would appear.
    EXPECT_EQ(Count(rtf, "\\clbrdr"), 0u) << rtf;
    EXPECT_EQ(Count(rtf, "\\clvm"), 0u) << rtf;
}

TEST_F(RtfTableReaderTest, CellsLieBetweenTheTwoColumnBoundariesOfTheirLines) {
    // The layout finds a row's cells again from its grid when it makes a new row for text that
    // overflows a cell: each vertical line (kind code 0x10) is the second column of a boundary
    // two columns wide, and the cells lie between the boundaries.
    Read(Row(std::string(kBox) + "\\cellx2000" + std::string(kBox) + "\\cellx4000", "a\\cell b\\cell"));
    const std::vector<LineGridEntry> grid = GridOfRow(0);
    CKeisenRowCells cells;
    ASSERT_EQ(cells.Load(store, 0, FirstRowEnd()), 1);
    ASSERT_EQ(cells.GetCount(), 3) << "two cells and the margin behind them";
    for (int32_t i = 0; i < 2; ++i) {
        const KeisenCellHeader& header = cells.GetCell(i)->Header;
        SCOPED_TRACE(i);
        EXPECT_LT(header.First, header.End);
        // 0x13 is 0x10, the kind code, with 0x1 and 0x2, the upper and lower halves of the
        // vertical line; comparing with the whole mask demands all three.
        EXPECT_EQ(grid.at(static_cast<size_t>(header.First - 1)).Flags & 0x13, 0x13) << "the left line";
        EXPECT_EQ(grid.at(static_cast<size_t>(header.End + 1)).Flags & 0x13, 0x13) << "the right line";
    }
    // The boundary takes columns End and End + 1 of the left cell, so the next cell starts at End
    // + 2, and the right line of the one is the left line of the other.
    EXPECT_EQ(cells.GetCell(1)->Header.First, cells.GetCell(0)->Header.End + 2);
}

TEST_F(RtfTableReaderTest, MarginItemsStandBesideTheCellsAndAreNotWrittenAsCells) {
    Read(Row("\\trleft1000" + std::string(kBox) + "\\cellx3000" + std::string(kBox) + "\\cellx5000", "a\\cell b\\cell"));
    const auto width = static_cast<int32_t>(GridOfRow(0).size());
    CKeisenRowCells cells;
    ASSERT_EQ(cells.Load(store, 0, FirstRowEnd()), 1);
    // In order: left margin, the two cells, right margin. The row starts at 1000 twips, which is
    // what adds the left one.
    ASSERT_EQ(cells.GetCount(), 4);
    const KeisenCellHeader& left = cells.GetCell(0)->Header;
    const KeisenCellHeader& right = cells.GetCell(3)->Header;
    EXPECT_EQ(left.First, 0);
    EXPECT_EQ(left.End, cells.GetCell(1)->Header.First - 2) << "up to the first cell's boundary";
    EXPECT_EQ(right.First, cells.GetCell(2)->Header.End + 2) << "from behind the last cell's boundary";
    EXPECT_EQ(right.End, width);
    EXPECT_EQ(cells.GetCell(0)->TextStart, cells.GetCell(0)->TextEnd) << "margins hold no text";
    EXPECT_EQ(cells.GetCell(3)->TextStart, cells.GetCell(3)->TextEnd);
    const std::string rtf = Rtf();
    EXPECT_EQ(Count(rtf, "\\cellx"), 2u) << rtf;
    EXPECT_EQ(Count(rtf, "{\\cell }"), 2u) << rtf;
}

TEST_F(RtfTableReaderTest, CellItemsCarryTheCellsShading) {
    // Shading words hold only up to the next \cellx: the third cell names none and must not take
    // over the dark cross of the second.
    Read(Row("\\clshdng2500\\clcfpat1\\cellx2000\\clbgdkcross\\cellx4000\\cellx6000", "a\\cell b\\cell c\\cell"));
    CKeisenRowCells cells;
    ASSERT_EQ(cells.Load(store, 0, FirstRowEnd()), 1);
    ASSERT_EQ(cells.GetCount(), 4) << "three cells and the margin behind them";
    // \clshdng counts hundredths of a percent, so 2500 is pattern 25. The dark cross is stored as
    // 107 and a cell without shading as 255.
    const uint8_t patterns[] = {25, 107, 255};
    CCode48Item items(&store);
    for (int32_t i = 0; i < 3; ++i) {
        Code48Header header;
        CTextAttrRecord record;
        ASSERT_EQ(items.ReadHeader(cells.GetCell(i)->ItemPos, header, &record), 1);
        EXPECT_EQ(record.Pattern, patterns[i]) << i;
        if (i == 0) { EXPECT_EQ(record.DecoColor, 0xFFu) << "the pattern colour, red"; }
    }
}

TEST_F(RtfTableReaderTest, BorderKindsFollowTheirWordAndWidth) {
    // The top borders of four cells; the grid's top-line kind of a column inside each cell.
    Read(Row("\\clbrdrt\\brdrs\\brdrw10\\cellx2000\\clbrdrt\\brdrs\\brdrw30\\cellx4000"
             "\\clbrdrt\\brdrdb\\brdrw10\\cellx6000\\clbrdrt\\brdrdashd\\brdrw40\\brdrcf1\\cellx8000",
             "a\\cell b\\cell c\\cell d\\cell"));
    const std::vector<LineGridEntry> grid = GridOfRow(0);
    CKeisenRowCells cells;
    ASSERT_EQ(cells.Load(store, 0, FirstRowEnd()), 1);
    ASSERT_EQ(cells.GetCount(), 5) << "four cells and the margin behind them";
    const int16_t kinds[] = {1, 2, 7, 9};
    for (int32_t i = 0; i < 4; ++i) {
        const LineGridEntry& entry = grid[static_cast<size_t>(cells.GetCell(i)->Header.First + 1)];
        EXPECT_NE(entry.Flags & 0x4, 0) << i;
        // The kind is a 16-bit number stored low byte first in bytes 4 and 5.
        EXPECT_EQ(entry.Record[4] | entry.Record[5] << 8, kinds[i]) << i;
    }
    const LineGridEntry& last = grid[static_cast<size_t>(cells.GetCell(3)->Header.First + 1)];
    EXPECT_EQ(last.Record[32], 0xFF) << "red, the colour's low byte";
    EXPECT_TRUE(IsNullLineSegment(grid[static_cast<size_t>(cells.GetCell(0)->Header.First - 1)], kUpperVerticalSegment))
        << "no left border given: a null line";
    EXPECT_FALSE(IsNullLineSegment(last, kTopSegment));
}

TEST(RtfTableBuilderGrid, CellsArePlacedOnEvenColumnsWithinTheGrid) {
    RtfRowState row;
    row.left = -100;
    // One plain edge, the same edge again, one that goes back, and one far beyond the 8640 twips
    // of text. Four cells need five lines, the left one and one behind each cell.
    for (const int32_t edge : {1000, 1000, 500, 50000}) {
        RtfCellDef cell;
        cell.rightEdge = edge;
        row.cells.push_back(cell);
    }
    const int32_t columns = CRtfTableBuilder::GridColumns(8640);
    EXPECT_EQ(columns, 164) << "two half positions for each of the 82 half-width characters of 8640 twips";
    const std::vector<int32_t> lines = CRtfTableBuilder::CellLines(row, 4, 8640, columns);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.front(), 1) << "a negative left edge starts the first cell at column 2";
    EXPECT_EQ(lines.back(), columns - 1) << "an edge beyond the text width ends two columns before the grid's end";
    // A boundary covers its line's column and the one before it, so lines closer than two columns
    // would share a column. This must hold for the repeated and the backward edge too.
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_GE(lines[i], lines[i - 1] + 2) << i;
}

TEST_F(RtfTableReaderTest, BadTableDataIsBoundedAndKeepsTheText) {
    struct Case {
        const char* name;
        std::string body;
        std::u16string kept;  // text that must survive
    };
    std::string manyEdges;
    // The edges stand 30 twips apart, less than a grid column, and run to 300 * 30 = 9000 twips,
    // so they cannot all have a column of their own.
    for (int32_t i = 1; i <= 300; ++i) manyEdges += "\\cellx" + std::to_string(i * 30);
    std::string manyCells;
    for (int32_t i = 0; i < 300; ++i) manyCells += "x\\cell ";
    // Where no cell is defined, or a row has more cells than edges, \cell becomes a tab, so the
    // expected text keeps a, b and c apart by tabs.
    const Case cases[] = {
        {"cells without \\cellx", "\\intbl a\\cell b\\cell\\row c", u"a\tb\t\nc"},
        {"more cells than defined", Row("\\cellx2000", "a\\cell b\\cell c\\cell"), u"a\tb\tc"},
        {"a row after a row without its end", "\\intbl a\\cell\\pard b\\par " + Row("\\cellx2000", "c\\cell"), u"b"},
        {"edges that go back", Row("\\cellx3000\\cellx1000\\cellx-5", "a\\cell b\\cell c\\cell"), u"c"},
        {"a huge height and left edge", Row("\\trrh2000000000\\trleft2000000000\\cellx-2000000000", "a\\cell"), u"a"},
        {"hundreds of cells", Row(manyEdges, manyCells), u"x"},
        {"nested rows", Row("\\cellx3000", "{\\*\\nesttableprops\\trowd\\cellx100\\nestrow}a\\nestcell b\\cell"), u"a"},
        {"a row word alone", "\\row\\cell\\row x", u"x"},
        {"a section inside a row", Row("\\cellx2000\\cellx4000", "a\\cell\\sect\\cols2 b\\cell") + "c", u"c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        static_cast<void>(store.DeleteChars(0, store.GetCount() - 1));
        Read(c.body);
        EXPECT_NE(Text().find(c.kept), std::u16string::npos);
        const auto rows = static_cast<int32_t>(Separators().size());
        // The height of 2000000000 twips must not turn into as many line paragraphs as it asks
        // for.
        EXPECT_LE(rows, CRtfTableBuilder::kMaxRowLines);
        // Every row that was built is written as a row again.
        EXPECT_EQ(Count(Rtf(), "{\\row }"), static_cast<size_t>(rows));
    }
}

}  // namespace
}  // namespace vlk::rtf_test
