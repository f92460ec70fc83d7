#pragma once
// The ruled-table cell and row queries of a line table: the cells a table line holds (their text
// ranges and the item at a cell's end), and the walks along a table line's items over the cell
// columns (items flagged 0x400) that stand between the texts of its cells. Items are those of
// the line as loaded in the table's current line-query mode; cells are counted among the line's
// cells from 0. Every query holds the table's draw lock while it reads items.

#include <cstdint>

namespace vlk {

class CALineItemArray;
class CParaTable;

// ---- over the loaded items of one line ----
// From item r forward to the next cell column (r itself when it is one), then on to the first
// item after that run of columns: that item; the last item when the items run out after at
// least one step; -1 for an item that is none.
int32_t NextCellRunStart(CALineItemArray& items, int32_t r);
// From item n - 1 back over cell columns, then back to the first item of the run of other
// items before them: that item; -1 when no such item is left.
int32_t PrevCellRunStart(CALineItemArray& items, int32_t n);
// From item r in steps of stride (negative: backward) while the item reached is a cell column:
// the last one reached; r when the first step reaches none (and for a stride of 0).
int32_t StepCellColumns(CALineItemArray& items, int32_t r, int32_t stride);
// The last item whose text position lies in [start, end); -1 when none does.
int32_t LastItemStartingIn(CALineItemArray& items, int32_t start, int32_t end);

// ---- over line p of a table ----
// The last item of line p that starts in the text of its cell-th cell; -1 when none.
int32_t FindCellItem(CParaTable& table, int32_t p, int32_t cell);
// The start and the end (the next cell's marker) of the cell's text; -1 when the line holds no
// such cell.
int32_t GetCellTextStart(CParaTable& table, int32_t p, int32_t cell);
int32_t GetCellTextEnd(CParaTable& table, int32_t p, int32_t cell);
// NextCellRunStart and PrevCellRunStart on a row of a ruled-line table; -1 on any other line.
int32_t NextCellRowStart(CParaTable& table, int32_t p, int32_t r);
int32_t PrevCellRowStart(CParaTable& table, int32_t p, int32_t n);
// StepCellColumns forward or backward by stride (taken as a distance); r when the line has no
// items.
int32_t StepFlaggedRows(CParaTable& table, int32_t p, int32_t r, int32_t stride);
int32_t StepFlaggedRowsBack(CParaTable& table, int32_t p, int32_t r, int32_t stride);
// The cell {row line, column} of the segment that holds item r of line p; {-1, -1} when none.
void GetCellOfLineItem(CParaTable& table, int32_t p, int32_t r, int32_t& rowLine, int32_t& column);

}  // namespace vlk
