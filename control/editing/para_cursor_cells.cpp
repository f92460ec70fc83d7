// The line cursor's cell and row queries: the ruled-table cells of its current line.
#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cell_queries.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_cell_queries.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

// The scoped object stays alive until the method returns, so the cell lookup for the item runs in
// item mode. The answer comes back through rowLine and column.
void CParaCursor::GetLineRange(int32_t item, int32_t& rowLine, int32_t& column) {
    ScopedItemMode itemMode(state_, CLineQueryState::kItemMode);
    GetCellOfLineItem(table_, current_, item, rowLine, column);
}

// The cell is looked up at position, but the index tracked is position + count: position 10 with
// count 3 finds the cell that holds 10 and tracks 13 in it. True means that a cell was found. A
// position outside a cell also drops the earlier mark, so TakeKeisenCaretIndex cannot hand out an
// old one.
bool CParaCursor::MarkKeisenCaretIndex(int32_t line, int32_t position, int32_t count) {
    if (area_ == nullptr) return false;
    CALineTable& table = area_->Table();
    int32_t cellLine = -1;
    int32_t column = -1;
    if (!table.GetCellOfPosition(line, position, cellLine, column)) {
        table.ClearTrackedCell();
        return false;
    }
    static_cast<void>(table.SetTrackedCell(line, position + count, cellLine, column));
    return true;
}

// Gives the tracked position once: the mark is cleared after it is read. Returns -1 without an
// area or a tracked cell; the line and the inside flag are read but not passed on.
int32_t CParaCursor::TakeKeisenCaretIndex() {
    if (area_ == nullptr || !area_->Table().TrackedCell.InCell()) return -1;
    CALineTable& table = area_->Table();
    int32_t line = -1;
    int32_t position = -1;
    bool inside = false;
    table.GetTrackedCell(line, position, inside);
    table.ClearTrackedCell();
    return position;
}

// Goes from cell to text end to line; a negative text end gives -1 and no line search.
int32_t CParaCursor::LineAtRangeEnd(int32_t rowLine, int32_t column) {
    CAAreaLayout* area = GetAreaLayoutOf(current_);
    if (area == nullptr) return -1;
    const int32_t end = area->CellsAt(current_).GetCellTextEnd(rowLine, column, current_);
    return end >= 0 ? FindLine(end, false, false) : -1;
}

// The vlk:: prefix is needed: inside the class the plain name finds this member, which hides the
// free function.
int32_t CParaCursor::FindCellItem(int32_t cell) {
    ScopedItemMode itemMode(state_, CLineQueryState::kItemMode);
    return vlk::FindCellItem(table_, current_, cell);
}

// Unlike the item queries around them, this method and GetCellTextEnd do not switch to item mode.
int32_t CParaCursor::GetCellTextStart(int32_t cell) { return vlk::GetCellTextStart(table_, current_, cell); }

int32_t CParaCursor::GetCellTextEnd(int32_t cell) { return vlk::GetCellTextEnd(table_, current_, cell); }

int32_t CParaCursor::NextCellRowStart(int32_t item) {
    ScopedItemMode itemMode(state_, CLineQueryState::kItemMode);
    return vlk::NextCellRowStart(table_, current_, item);
}

int32_t CParaCursor::PrevCellRowStart(int32_t item) {
    ScopedItemMode itemMode(state_, CLineQueryState::kItemMode);
    return vlk::PrevCellRowStart(table_, current_, item);
}

int32_t CParaCursor::StepFlaggedRows(int32_t item, int32_t stride) {
    ScopedItemMode itemMode(state_, CLineQueryState::kItemMode);
    return vlk::StepFlaggedRows(table_, current_, item, stride);
}

int32_t CParaCursor::StepFlaggedRowsBack(int32_t item, int32_t stride) {
    ScopedItemMode itemMode(state_, CLineQueryState::kItemMode);
    return vlk::StepFlaggedRowsBack(table_, current_, item, stride);
}

}  // namespace vlk
