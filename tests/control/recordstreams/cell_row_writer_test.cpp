// Rows of ruled-line tables in stored text: the cells of the narrow and the wide form, the
// ruled-line words of their cells and the placing of cell texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/records/line_grid_item.h"
#include "control/records/stored_text_buffers.h"
#include "control/records/stored_text_writer.h"
#include "control/recordstreams/cell_row_writer.h"

namespace vlk {
namespace {

constexpr uint32_t kRed = 0x0000FF;

struct Row {
    Row() {
        EXPECT_TRUE(text.Prepare());
        EXPECT_TRUE(writer.Attach(text.bytes.get(), text.words.get()));
    }
    std::string Bytes() {
        writer.Flush();
        std::string bytes(writer.Tell(), '\0');
        writer.CopyBytes(0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
        return bytes;
    }
    uint32_t WordAt(uint32_t p) {
        uint32_t word = 0;
        writer.ReadWordsAt(p, std::span<uint32_t>(&word, 1));
        return word;
    }
    StoredTextBuffers text;
    CStoredTextWriter writer;
};

struct Grid {
    explicit Grid(int32_t n) : flags(static_cast<size_t>(n)), records(static_cast<size_t>(n)) {}
    CellRowGrid View(bool narrow, int32_t formatCode = 4) const {
        return {flags, records, static_cast<int32_t>(flags.size()), narrow, formatCode};
    }
    std::vector<uint16_t> flags;
    std::vector<KeisenLineRecord> records;
};

TEST(CellRowWriterTest, EmptyRowsOfBothForms) {
    Row narrow;
    std::vector<CellRowColumn> columns = {{0}, {3}};
    WriteCellRow(Grid(8).View(true), narrow.writer, columns);
    EXPECT_EQ(narrow.Bytes(), "    \xFE" "F");
    EXPECT_TRUE(columns[0].placed);
    EXPECT_EQ(columns[0].width, 3);  // until column 3 starts
    EXPECT_EQ(columns[1].position, 3u);
    EXPECT_EQ(columns[1].width, 1);

    Row wide;
    columns = {{0}, {4}};
    WriteCellRow(Grid(10).View(false), wide.writer, columns);
    EXPECT_EQ(wide.Bytes(), "     \xFE" "E");  // two cells of two columns, one more space
    EXPECT_EQ(columns[0].width, 4);
    EXPECT_EQ(columns[1].position, 4u);
    EXPECT_EQ(columns[1].width, 1);
}

TEST(CellRowWriterTest, NarrowCellWithATopLineAndALowerVertical) {
    Grid grid(8);
    using namespace keisen_flag;
    grid.flags[1] = kTopLine;  // top line at k = 1: style 2, red
    grid.records[1].Style[kTopSegment] = 2;
    grid.records[1].Color[kTopSegment] = kRed;
    grid.flags[2] = kLowerVertical;  // a vertical line at 2: cell 1 takes the window (1, 2)
    grid.records[2].Style[kLowerVerticalSegment] = 1;
    Row row;
    std::vector<CellRowColumn> columns = {{0}, {1}};
    WriteCellRow(grid.View(true), row.writer, columns);
    // Cell 0 (window (0, 1)) meets the top line at 1 as its right half; cell 1 takes (1, 2).
    EXPECT_EQ(row.Bytes(), "\xFD\x24\xFD\x29  \xFE" "F");
    EXPECT_EQ(row.WordAt(0), 0x808000u | (2u | 5u << 4) << 16);
    const uint32_t word = 1u | 0x8000u | 0x800000u | 2u << 24 | 5u << 28;
    EXPECT_EQ(row.WordAt(2), word);
    EXPECT_EQ(row.WordAt(3), word);
    EXPECT_EQ(row.WordAt(4), 0u);
    EXPECT_EQ(columns[0].width, 0);  // a ruled-line cell leaves no column open
    EXPECT_EQ(columns[1].position, 2u);
}

TEST(CellRowWriterTest, CornersAndBackColours) {
    using namespace keisen_flag;
    Grid grid(4);
    grid.flags[1] = kTopLine | kCorner2;
    grid.records[1].Style[kTopSegment] = 3;
    grid.flags[2] = kUpperVertical;
    grid.records[2].Style[kUpperVerticalSegment] = 4;
    CellWord cell = RuledLineCellWord(grid.View(true), 1);
    EXPECT_EQ(cell.flagByte, 0x0A);
    EXPECT_EQ(cell.word & 0x80, 0x80u);
    EXPECT_EQ(cell.word & 0x7F7F7F7F, 4u << 8);  // the top line at k goes, the upper vertical stays

    Grid back(2);
    back.flags[1] = kLowerVertical;
    back.records[1].Style[kLowerVerticalSegment] = 1;
    back.records[1].Back[kLowerVerticalSegment] = 1;
    back.records[1].Color[kLowerVerticalSegment] = kRed;
    EXPECT_EQ(RuledLineCellWord(back.View(true, 4), 0).word, 1u | 7u << 4);
    EXPECT_EQ(RuledLineCellWord(back.View(true, 3), 0).word, 1u);
}

TEST(CellRowWriterTest, CellTextsArePlacedByAlignmentOrRefusedWhenTooWide) {
    struct Case {
        std::string text;
        int32_t alignment;
        int32_t result;
        std::string row;
        int32_t shift;
    };
    const std::vector<Case> cases = {
        {"abcdef", 0, -160, "|    |", 0},
        {"ab ", 0, 1, "|ab  |", 0},
        {"ab", 1, 1, "| ab |", 0},
        {"a", 1, 1, "|  a |", 0},
        {"ab", 2, 1, "|  ab|", 0},
        {"\x82\xA0 ", 0, 1, "|\x82\xA0  |", 0},
        {"", 0, 1, "|    |", 0},
    };
    for (const Case& c : cases) {
        Row row;
        row.writer.PutBytesZeroWords(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("|    |"), 6));
        Row cell;
        cell.writer.PutBytesZeroWords(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size()));
        int32_t shift = -1;
        EXPECT_EQ(PlaceCellText(row.writer, 1, 4, cell.writer, c.alignment, &shift), c.result) << c.text;
        EXPECT_EQ(row.Bytes(), c.row) << c.text;
        EXPECT_EQ(shift, c.shift) << c.text;
    }
}

}  // namespace
}  // namespace vlk
