/*
 * Shifts, copies and pastes rectangular blocks of a sheet grid, working cell by cell through the
 * grid's own setters. Row shifts carry both value and pattern and stay within the block's columns,
 * while clips carry values only. Each operation does nothing on the no-cell block.
 */
#include "chartserver/data_sheet_editing.h"

#include <algorithm>

namespace kchart {
namespace {

// Copies rather than moves: the source keeps its contents until the caller overwrites or clears
// it. A blank source empties the target, so gaps travel along with the cells.
void MoveCell(SheetGrid& grid, int32_t from, int32_t to, int32_t column) {
    const SheetCell cell = grid.CellAt(from, column);
    grid.SetValue(to, column, cell.value);
    grid.SetPattern(to, column, cell.pattern);
}

}  // namespace

void InsertBlockRows(SheetGrid& grid, const SheetBlock& block) {
    if (!block.HoldsCells()) return;
    const int32_t height = block.bottom - block.top + 1;
    // Rows that would land past the grid are left out: for a height of 2 the last row moved is
    // 3999, which lands on 4001.
    const int32_t last = std::min(grid.LastRow(), kSheetRows - height);
    // Runs bottom up so each row is read before it is overwritten. Inserting at rows 3 to 4 with
    // last row 5 moves 5 to 7, 4 to 6 and 3 to 5.
    for (int32_t row = last; row >= block.top; --row) {
        for (int32_t column = block.left; column <= block.right; ++column) MoveCell(grid, row, row + height, column);
    }
    // The rows at the block still hold their old cells after the copying.
    grid.Clear(SheetBlock{block.top, block.left, block.bottom, block.right}, true);
}

void DeleteBlockRows(SheetGrid& grid, const SheetBlock& block) {
    if (!block.HoldsCells()) return;
    const int32_t height = block.bottom - block.top + 1;
    const int32_t last = grid.LastRow();
    // Runs top down, the reverse of inserting, for the same reason.
    for (int32_t row = block.top; row + height <= last; ++row) {
        for (int32_t column = block.left; column <= block.right; ++column) MoveCell(grid, row + height, row, column);
    }
    // Deleting rows 3 to 4 with last row 7 moves 5, 6 and 7 to 3, 4 and 5, leaving rows 6 to 7 to
    // clear. The maximum keeps the rows above the block untouched when it reaches past the last
    // row.
    const int32_t emptied = std::max(block.top, last - height + 1);
    if (emptied <= last) grid.Clear(SheetBlock{emptied, block.left, last, block.right}, true);
}

SheetClip CopyBlock(const SheetGrid& grid, const SheetBlock& block) {
    SheetClip clip;
    if (!block.HoldsCells()) return clip;
    clip.rows = block.bottom - block.top + 1;
    clip.columns = block.right - block.left + 1;
    clip.values.reserve(static_cast<size_t>(block.CellCount()));
    for (int32_t row = block.top; row <= block.bottom; ++row) {
        for (int32_t column = block.left; column <= block.right; ++column) clip.values.push_back(grid.CellAt(row, column).value);
    }
    return clip;
}

void PasteClip(SheetGrid& grid, const SheetBlock& block, const SheetClip& clip) {
    if (!block.HoldsCells()) return;
    for (int32_t r = 0; r < clip.rows && block.top + r <= kSheetRows; ++r) {
        for (int32_t c = 0; c < clip.columns && block.left + c <= kSheetColumns; ++c) {
            // Values lie row after row: in a clip 3 columns wide, r = 1 and c = 2 reads element 5.
            // Empty clip cells overwrite too, and the target's patterns stay.
            grid.SetValue(block.top + r, block.left + c, clip.values[static_cast<size_t>(r * clip.columns + c)]);
        }
    }
}

}  // namespace kchart
