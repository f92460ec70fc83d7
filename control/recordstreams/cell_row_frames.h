#pragma once
// The parts of a ruled-line row that are not ruled lines: the attributes of a cell carried into
// the words of its placed text, the columns that frames take in a row, and the blank stored rows
// that stand for the rows a frame covers.

#include <cstdint>
#include <span>
#include <vector>

#include "control/records/object_table_entries.h"
#include "control/recordstreams/cell_row_writer.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

class CStoredTextWriter;

// The cell word of the record at a cell's first unit: pattern (bits 28-30), the colour indexes
// of the character and decoration colours (16-18, 19-21), bit 4 for a bold and bit 6 for an
// italic switch; 0 when the cell has none of them.
uint32_t CellAttributeWord(const CTextAttrRecord& record);
// Each word takes the cell word's pattern, colours and bold bit, and its italic bit.
void ApplyCellWord(std::span<uint32_t> words, uint32_t cellWord);

// The line that blank rows for frames stand in for: its pitch (layout units per stored line),
// its grid step (layout units per character column), its length in columns and its width.
struct FrameRowMetrics {
    int32_t pitch = 0;
    int32_t cellPitch = 0;
    int32_t columns = 0;
    int32_t width = 0;
};

// A frame's columns in a row, left inclusive, right exclusive.
struct RowFrameColumns {
    int32_t frame = 0;
    int32_t left = 0;
    int32_t right = 0;
};
// Sorts the frames by their left column: 1; -198 when a frame lies outside the line of
// lineColumns characters; -162 when two frames overlap.
[[nodiscard]] int32_t SortRowFrames(std::vector<RowFrameColumns>& frames, int32_t lineColumns);
// Takes a frame's columns out of the ruled row's column that holds them: that column keeps its
// part left of the frame, its part right of the frame becomes a column of its own, and the
// frame's columns an entry that is not placed (no text goes there) and moves with the placements
// before it. The frame entry's index; -161 when no column holds all of the frame's columns, -3
// for a frame without a column.
[[nodiscard]] int32_t ReserveFrameColumns(std::vector<CellRowColumn>& columns, const RowFrameColumns& frame);
// The rows a frame spans must have one line length: 1, or -181.
[[nodiscard]] int32_t CheckFrameRows(std::span<const int32_t> lineLengths);

// A frame's stored item in a row: the 30-byte extended header (kind 32 for object frames, 35
// layout boxes, 36 merge fields, 33 the others; display width the frame's columns; item flag 17
// makes the load create the frame; extra values 2 and 4 its rows and its record index, 5 the
// body length), the body (the 8-byte parameter {placement, direction, across, along}; layout
// boxes and merge fields add the frame's place, u32 left and top in stored units) and an empty
// result header: 50 bytes, 58 with the place.
std::vector<uint8_t> FormatRowFrameItem(const StoredFrameItem& item, uint16_t columns, uint16_t rows, int32_t left,
                                        int32_t top);

// The stored row under a frame that is not a layout box: a paragraph header of 7 bytes with the
// attribute {1, 1, 3} and 0xFE "G".
void WriteCoveredRow(CStoredTextWriter& writer);
// A row of a layout box's frame: the paragraph header with the attribute {1, 1, 2}, inside a
// layout box also {13, 3, boxByte, boxWord}; the line in spaces and 0xFE "F". The stored
// position of the first space.
uint32_t WriteLayoutBoxRow(CStoredTextWriter& writer, int32_t lineColumns, bool insideBox, uint8_t boxByte,
                           uint16_t boxWord);

}  // namespace vlk
