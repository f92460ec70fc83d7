#pragma once
// The layout rules of the table library: a table of the HTML model placed on a grid of rows and
// columns (ROWSPAN, COLSPAN) and its columns given widths in character columns, giving the
// 60-byte cell data of every grid position.
//
// Placement: each cell takes its row and column and its spans, cut to the free positions of
// the grid. The grid has a caller-given number of columns at most (at most kMaxLaidOutColumns)
// and as many rows as fit in kMaxLaidOutPositions positions of that many columns, at most
// kMaxLaidOutRows (the last row that starts a cell ends it). A cell that finds no room
// there (past the limits, or over a position another cell holds) adds its text to the cell
// placed last before it, when its text follows that cell's, so that no text is lost or doubled.
//
// Cell data of a position: the cell's header flag, background (its own, else the table's),
// alignment and the width of the position's column; the text range only at the cell's first
// position. Borders (BORDER 0 none, else of kind BORDER with the table's border colour) lie on
// the cell's outer edges only: none between the rows or columns that one cell spans, so that a
// spanned cell reads as one. Positions without a cell have no borders and no text.
//
// Widths: the table's width is its WIDTH (pixels through the pixel width of a character, or
// percent of the line), else its fixed columns plus the given least width for every other
// column, at most the line. Columns take their widest fixed WIDTH among the cells that span
// them alone (pixels, or percent of the table); columns without one share what the fixed
// columns leave; every column is at least one character, and the widths add up to the table's.
// All of it runs in time linear in the cells and the grid positions.

#include <cstdint>
#include <vector>

#include "platform/modules/html/html_model_records.h"

namespace plat::html {

inline constexpr int32_t kMaxLaidOutColumns = 64;
inline constexpr int32_t kMaxLaidOutPositions = 1000 * kMaxLaidOutColumns;
inline constexpr int32_t kMaxLaidOutRows = 32000;

// The line the table is laid out for.
struct HtmlTableMetrics {
    int32_t charsPerLine = 0;    // at least 1
    int32_t minColumnWidth = 1;  // characters of a column without a width in a table without one
    int32_t charWidth10 = 0;     // pixel width of one character × 10, at least 1
};

struct HtmlTableGrid {
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<HtmlTableCellData> cells;  // rows × columns, row by row

    [[nodiscard]] const HtmlTableCellData* At(int32_t row, int32_t column) const {
        if (row < 0 || row >= rows || column < 0 || column >= columns) return nullptr;
        return &cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
    }
};

// The border kind of a BORDER width in pixels: -1 for none (0 or less), else the width
// (at most 255).
[[nodiscard]] int32_t TableBorderKind(int32_t borderPixels);

// The grid of the table with at most columnLimit columns (1 to kMaxLaidOutColumns), widths 0.
// Throws std::bad_alloc when memory runs out.
[[nodiscard]] HtmlTableGrid PlaceHtmlTable(const HtmlTableModel& table, int32_t columnLimit);

// The grid laid out for the line: at most as many columns as the line has characters, with
// their widths. Throws std::bad_alloc when memory runs out.
[[nodiscard]] HtmlTableGrid LayOutHtmlTable(const HtmlTableModel& table, const HtmlTableMetrics& metrics);

}  // namespace plat::html
