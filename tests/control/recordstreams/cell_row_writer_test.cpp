// Rows of ruled-line tables in stored text: the cells of the narrow and the wide form, the
// ruled-line words of their cells and the placing of cell texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/records/line_grid_item.h"
#include "control/records/stored_text_buffers.h"
#include "control/records/stored_text_writer.h"
#include "control/recordstreams/cell_row_frames.h"
#include "control/recordstreams/cell_row_writer.h"

namespace vlk {
namespace {

constexpr uint32_t kRed = 0x0000FF;

// A writer together with the buffers it writes into. The buffers are declared first, so they are
// built before the writer and destroyed after it.
struct Row {
    Row() {
        EXPECT_TRUE(text.Prepare());
        EXPECT_TRUE(writer.Attach(text.bytes.get(), text.words.get()));
    }
    std::string Bytes() {
        // Flushing first makes the length and the copy describe the same finished text. WordAt
        // does not flush, and the tests call it after Bytes().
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

// A row of n grid positions, each with a flag word and a line record at the same index. A
// character column spans two positions: 8 give four columns, 10 give five.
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
    // Eight positions make four blanks and then the end mark FE 'F'. The literal is split because
    // a hex escape takes every hex digit that follows it, so \xFEF would be read as one escape.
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
    // The word has one byte per line: bits 0-7 lower vertical, 8-15 upper vertical, 16-23 right
    // half, 24-31 left half. The style is in the low four bits of a byte, the colour code above
    // it. Style 2 in red, whose code is 5, makes 0x52, here in bits 16-23.
    EXPECT_EQ(row.WordAt(0), 0x808000u | (2u | 5u << 4) << 16);
    const uint32_t word = 1u | 0x8000u | 0x800000u | 2u << 24 | 5u << 28;
    EXPECT_EQ(row.WordAt(2), word);
    EXPECT_EQ(row.WordAt(3), word);
    EXPECT_EQ(row.WordAt(4), 0u);
    EXPECT_EQ(columns[0].width, 0);  // a ruled-line cell leaves no column open
    // Cell 0 took two bytes, FD and 24, so column 1 starts at byte 2.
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
    // With the back mark set, red no longer gives code 5: format code 4 stores 7, and format code
    // 3 leaves the colour bits at 0.
    EXPECT_EQ(RuledLineCellWord(back.View(true, 4), 0).word, 1u | 7u << 4);
    EXPECT_EQ(RuledLineCellWord(back.View(true, 3), 0).word, 1u);
}

// The bottom lines a row's paragraph header keeps: one byte per character column, the left
// half's line at bit 3 and word bits 24-30, the right half's at bit 2 and bits 16-22; nothing
// for a row without bottom lines.
TEST(CellRowWriterTest, BottomLinesByCharacterColumn) {
    using namespace keisen_flag;
    Grid grid(6);
    grid.flags[0] = kTopLine | kUpperVertical;  // lines other than the bottom one are not kept here
    EXPECT_TRUE(BottomLinesOf(grid.View(false)).bytes.empty());

    grid.flags[1] = kBottomLine;
    grid.records[1].Style[kBottomSegment] = 2;
    grid.records[1].Color[kBottomSegment] = kRed;
    grid.flags[4] = kBottomLine | kKind1;
    grid.records[4].Style[kBottomSegment] = 1;
    const RowBottomLines lines = BottomLinesOf(grid.View(false));
    // Position 1 is the right half of column 0 and position 4 the left half of column 2, so bit 2
    // goes into the first byte and bit 3 into the third. Bit 5 (0x20) is in all three, even in
    // column 1, which has no line.
    EXPECT_EQ(lines.bytes, (std::vector<uint8_t>{0x24, 0x20, 0x28}));
    EXPECT_EQ(lines.words, (std::vector<uint32_t>{(2u | 5u << 4) << 16, 0u, 1u << 24}));
}

TEST(CellRowWriterTest, CellTextsArePlacedByAlignmentOrRefusedWhenTooWide) {
    struct Case {
        std::string text;
        int32_t alignment;
        int32_t result;
        std::string row;
        int32_t shift;
    };
    // The field is the four blanks between the bars. Six bytes do not fit and give -160 with the
    // row untouched. Centring puts the odd blank in front: "a" leaves three, two before it and one
    // after.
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
        CellTextPlacement placed;
        EXPECT_EQ(PlaceCellText(row.writer, 1, 4, cell.writer, c.alignment, &placed), c.result) << c.text;
        EXPECT_EQ(row.Bytes(), c.row) << c.text;
        EXPECT_EQ(placed.shift, c.shift) << c.text;
        // The length counts bytes of the text, trailing blank included: "ab " gives 3, and so does
        // the two-byte character with its blank.
        EXPECT_EQ(placed.length, c.result == 1 ? c.text.size() : 0u) << c.text;
    }
}

TEST(CellRowFramesTest, CellAttributesReachThePlacedWords) {
    CTextAttrRecord record{};
    // 255 and the two all-ones colours mean not set, so they add nothing to the word.
    record.Pattern = 255;
    record.CharColor = 0xFFFFFFFF;
    record.DecoColor = 0xFFFFFFFF;
    EXPECT_EQ(CellAttributeWord(record), 0u);
    record.Pattern = 103;
    record.CharColor = kRed;
    record.Flags = 1u << CTextAttrRecord::kBoldShift | 3u << CTextAttrRecord::kItalicShift;  // italic both bits: off
    const uint32_t cell = CellAttributeWord(record);
    // Pattern 103 becomes 3 from bit 28 up, red the code 5 at bit 16, and bold 0x10.
    EXPECT_EQ(cell, 3u << 28 | 5u << 16 | 0x10u);
    std::vector<uint32_t> words = {0x70000040, 0x00000001};
    ApplyCellWord(words, cell);
    // The 7 in the top four bits gives way to 3, so the cell's field replaces the old value
    // instead of being or-ed in, while bit 0x40, which the cell does not set, stays.
    EXPECT_EQ(words[0], (3u << 28 | 5u << 16 | 0x10u) | 0x40u);
    EXPECT_EQ(words[1], (3u << 28 | 5u << 16 | 0x10u) | 0x01u);
}

TEST(CellRowFramesTest, FrameColumnsAndRows) {
    struct Case {
        std::vector<RowFrameColumns> frames;
        int32_t result;
    };
    // Frames 2-6 and 5-9 overlap and give -162. A left edge below 0 or a right edge past the width
    // of 40 gives -198; 30-40 still fits, because the right edge may equal the width.
    const std::vector<Case> cases = {
        {{{1, 10, 14}, {2, 2, 6}}, 1},
        {{{1, 2, 6}, {2, 5, 9}}, -162},
        {{{1, -1, 3}}, -198},
        {{{1, 1 << 30, (1 << 30) + 1}}, -198},
        {{{1, 30, 41}}, -198},
        {{{1, 30, 40}}, 1},
    };
    for (const Case& c : cases) {
        std::vector<RowFrameColumns> frames = c.frames;
        EXPECT_EQ(SortRowFrames(frames, 40), c.result);
        if (c.result == 1) EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end(), [](auto& a, auto& b) { return a.left < b.left; }));
    }
    EXPECT_EQ(CheckFrameRows(std::vector<int32_t>{40, 40, 40}), 1);
    EXPECT_EQ(CheckFrameRows(std::vector<int32_t>{40, 38}), -181);

    Row covered;
    WriteCoveredRow(covered.writer);
    // The length 9 is passed because the zero bytes would otherwise end the string. Bytes 2-3 hold
    // 7, the size of the header before the FE mark.
    EXPECT_EQ(covered.Bytes(), std::string("\x1F\0\x07\0\x01\x01\x03\xFEG", 9));
    Row box;
    // The result 12 is the size of the header, which bytes 2-3 hold too. Three blanks and the
    // two-byte end mark follow, 12 + 3 + 2 = 17, and 0x0102 is stored low byte first.
    EXPECT_EQ(WriteLayoutBoxRow(box.writer, 3, true, 5, 0x0102), 12u);
    EXPECT_EQ(box.Bytes(), std::string("\x1F\0\x0C\0\x01\x01\x02\x0D\x03\x05\x02\x01   \xFE" "F", 17));
}

}  // namespace
}  // namespace vlk
