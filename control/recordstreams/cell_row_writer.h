#pragma once
// One line of a ruled-line table as a stored row of character cells: every cell that has ruled
// lines at its top edge or its vertical boundary becomes 0xFD and a line-flag byte with a 32-bit
// ruled-line word, every other cell spaces; the row ends with 0xFE "F" (narrow form: one cell
// per two half positions) or 0xFE "E" (wide form: one two-column cell per four half positions).
// The cell texts are then placed over the spaces of their columns.
//
// Ruled-line word of a cell over the half positions (k, k + 1): bits 0-6 style and colour index
// of the lower vertical line at k + 1, 8-14 of the upper vertical line at k + 1, 16-22 of the
// top line at k + 1, 24-30 of the top line at k; bit 7 a rounded corner, bit 15 every
// ruled-line cell, bit 23 the narrow form. Line-flag byte: bit 0 lower vertical, 1 upper
// vertical, 2 top line at k + 1, 3 top line at k present; bit 5 narrow, bit 7 wide form.

#include <cstdint>
#include <span>
#include <vector>

#include "control/tablerows/keisen_line_grid.h"

namespace vlk {

class CStoredTextWriter;

// The bytes of stored rows (after the control lead 0xFE come the row ends).
namespace cell_row_code {
inline constexpr uint8_t kSpace = 0x20;       // an empty character column
inline constexpr uint8_t kRuledLine = 0xFD;   // a ruled-line cell, its line-flag byte follows
inline constexpr uint8_t kNarrowEnd = 'F';    // end of a narrow row, a layout box's row
inline constexpr uint8_t kWideEnd = 'E';      // end of a wide row
inline constexpr uint8_t kCoveredEnd = 'G';   // a blank row under a frame
}  // namespace cell_row_code

// The ruled lines of one row: a flag word and a line record per half position.
struct CellRowGrid {
    std::span<const uint16_t> flags;
    std::span<const KeisenLineRecord> records;
    int32_t halfPositions = 0;
    bool narrow = false;  // table form 2
    int32_t formatCode = 0;
};

// A column of the row's map: its character column (key), the stored position of its first
// byte and its width in bytes, filled by WriteCellRow for the keys the map asks for.
struct CellRowColumn {
    int32_t key = 0;
    uint32_t position = 0;
    int32_t width = 0;
    bool placed = false;
};

struct CellWord {
    uint32_t word = 0;
    uint8_t flagByte = 0;  // the present lines, bits 0-3
};

// The style and colour index field (7 bits) of a line of the record.
uint32_t RuledLineField(const CellRowGrid& grid, const KeisenLineRecord& record, int32_t segment);

// The bottom lines of a row as its paragraph header keeps them: one byte per character column
// (0x20, bit 3 the bottom line of its left half position, bit 2 of its right one) with a word
// holding their fields (left: bits 24-30, right: 16-22). Empty when the row has none.
struct RowBottomLines {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> words;
};
RowBottomLines BottomLinesOf(const CellRowGrid& grid);

// The word and line flags of the window (k, k + 1) before the form's bits are added.
CellWord RuledLineCellWord(const CellRowGrid& grid, int32_t k);

// Writes the row's cells and its end. A column whose key a cell reaches takes the cell's stored
// position and the width of the spaces that follow until the next ruled-line cell.
void WriteCellRow(const CellRowGrid& grid, CStoredTextWriter& writer, std::vector<CellRowColumn>& columns);

// Where a cell text went: its first byte, its bytes, and the bytes the row grew by.
struct CellTextPlacement {
    uint32_t at = 0;
    uint32_t length = 0;
    int32_t shift = 0;
};

// Places a cell's stored text (the cell writer's bytes and words; a text not right aligned
// carries its trailing space already) over the spaces at position + offset of the row, where
// bytesLeft columns remain in the cell's column: the columns the text measures replace as many
// spaces. Alignment 0 left, 1 centre, 2 right. Answers 1 with the placement, or -160 (row
// unchanged) when the text is wider than the column.
[[nodiscard]] int32_t PlaceCellText(CStoredTextWriter& row, uint32_t position, int32_t bytesLeft,
                                    CStoredTextWriter& cell, int32_t alignment, CellTextPlacement* placed);

}  // namespace vlk
