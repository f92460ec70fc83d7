#pragma once
// Lays RTF table rows out as ruled-line rows of the document. The cells' text is inserted as it
// is read; at the row's end the builder places the cells on the character grid, puts the row's
// attribute block in front (its line grid, key 144, with an entry for each half position of the
// line, and a line length of half as many characters as the grid has columns, key 2), a cell
// item (code 48) at each cell's start, margin items beside the cells and the cell separator at
// the end, adds a line paragraph for each further 336 twips of the row's height, and draws the
// cells' borders as the grid's lines (null lines where a border is left out, so that every cell
// stays closed).

#include <cstdint>
#include <vector>

#include "control/records/line_grid_item.h"
#include "control/rtf/rtf_states.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

class CTextStore;

class CRtfTableBuilder {
public:
    // Line paragraphs of one row at most, however tall the row asks to be.
    static constexpr int32_t kMaxRowLines = 64;

    CRtfTableBuilder(CTextStore& store, const std::vector<uint32_t>& colours);

    bool InRow() const { return rowStart_ >= 0; }
    // The row's text starts at pos.
    void BeginRow(int32_t pos);
    // A cell's text ends at pos.
    void EndCell(int32_t pos);
    // Forgets the row; its text stays as it is.
    void Abandon();
    // Builds the row whose text runs to insertAt, on a grid over textWidth twips; insertAt
    // receives the position behind the row. A row without cells is left as text. False when the
    // store did not take every change (what was inserted stays).
    [[nodiscard]] bool BuildRow(const RtfRowState& row, int32_t textWidth, int32_t alignment, int32_t& insertAt);

    // The grid column count (half positions) for a text width in twips.
    static int32_t GridColumns(int32_t textWidth);
    // The grid columns of the cells' edges: the first cell's left line, then each cell's right line.
    static std::vector<int32_t> CellLines(const RtfRowState& row, int32_t cellCount, int32_t textWidth,
                                          int32_t columns);

private:
    static constexpr int32_t kLeftMargin = -1;
    static constexpr int32_t kRightMargin = -2;
    // An item of a row's line paragraph, from left to right: a cell's, or a margin's beside the
    // cells; its columns [first, end) and the record of its first unit.
    struct LineItem {
        uint16_t first = 0;
        uint16_t end = 0;
        int32_t cell = 0;  // the cell's index, or kLeftMargin, kRightMargin
        CTextAttrRecord record;
    };

    std::vector<LineItem> LineItems(const RtfRowState& row, const std::vector<int32_t>& lines, int32_t columns) const;
    // The line grid of line paragraph `line` of lineCount: the cells' borders on `columns` columns.
    std::vector<LineGridEntry> LineGrid(const RtfRowState& row, const std::vector<int32_t>& lines, int32_t columns,
                                        int32_t line, int32_t lineCount) const;
    uint32_t Colour(int32_t index) const;
    // The record of a cell's items: the cell's shading percent or hatch pattern + 100 with its colour.
    CTextAttrRecord CellRecord(const RtfCellDef& cell) const;
    // Inserts the row's block with its grid (and alignment) at pos, or adds them to the block
    // already there; the position behind the block, -1 on failure.
    int32_t PutBlock(int32_t pos, bool existing, const std::vector<LineGridEntry>& grid, int32_t alignment);

    CTextStore& store_;
    const std::vector<uint32_t>& colours_;
    int32_t rowStart_ = -1;
    std::vector<int32_t> cellEnds_;
};

}  // namespace vlk
