#pragma once
// Ruled-line tables as RTF rows and cells. A table is a run of paragraphs whose attribute blocks
// carry ruled-line data of one grid width (key 144: one line flag word and one 40-byte line
// record per half-character column); each paragraph is one row line, running to its row end, its
// cell items giving the cells' columns and its cells' texts closed by their breaks. The converter
// builds the table grid, reads each cell's borders from the line flags, links the cells with no
// line between them into vertical merges (the merge's content goes to its top cell), and appends
// row, cell and content items: the lines of a tall row (the lines that every cell of the first
// continues into) as one row.

#include <cstdint>
#include <vector>

#include "control/rtf/conv_table.h"
#include "control/rtf/rtf_format.h"

namespace vlk {

class CConvAttrResolver;
class CRtfItemCollector;
class CTextStore;

class CRtfTableConverter {
public:
    CRtfTableConverter(CTextStore& text, CConvAttrResolver& resolver);

    // The grid width of the ruled-line data of the block at blockPos; 0 when it holds none.
    int32_t GridWidthAt(int32_t blockPos) const;
    // Converts the table whose first paragraph's block starts at blockPos and appends its
    // items, its columns spread over the text width of the resolver's page; end receives the position behind the table. False when the table cannot be read
    // or memory runs out.
    [[nodiscard]] bool Convert(int32_t blockPos, CRtfItemCollector& cells, std::vector<RtfItem>& items, int32_t& end);

private:
    // A column's lines: flag word, and per segment (0 upper vertical, 1 lower vertical, 2 top,
    // 3 bottom) its kind and colour.
    struct ColumnLines {
        uint16_t Flags = 0;    // the lines shown: borders
        uint16_t Closing = 0;  // every line, null lines too: they part cells

        int16_t Style[4] = {};
        uint32_t Color[4] = {};
    };
    struct RowLines {
        int32_t BlockPos = 0;
        int32_t BlockEnd = 0;
        int32_t BreakPos = 0;
        std::vector<ColumnLines> Columns;
    };

    [[nodiscard]] bool ReadRow(int32_t blockPos, int32_t width, RowLines& row) const;
    // The row of one table line with its cells and their borders; above and below: the table's
    // lines around it (null at the table's ends).
    [[nodiscard]] bool BuildRow(const RowLines& lines, const RowLines* above, const RowLines* below, int32_t index,
                                CConvTable& table) const;
    void LinkMerges(CConvTable& table) const;
    [[nodiscard]] bool CollectContent(CConvTable& table, const std::vector<RowLines>& rows, CRtfItemCollector& cells) const;
    void AppendItems(const CConvTable& table, int32_t width, std::vector<RtfItem>& items) const;
    int32_t Edge(int32_t column, int32_t width) const;

    CTextStore& text_;
    CConvAttrResolver& resolver_;
    int32_t textWidthTwips_ = 0;  // of the page the table is on
};

}  // namespace vlk
