/*
 * Walks the items of one table line and finds the text range or the {row line, column} of a cell.
 * The functions that take an item array do the walking; those that take a table fetch the line's
 * items under the draw lock and hand them on. Cell ranges come from the area layout instead, and
 * FindCellItem joins both: range first, then the item in it.
 */
#include "control/editing/para_cell_queries.h"

#include <cstdlib>

#include "control/editing/para_table.h"
#include "control/layout/line_cell_queries.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

namespace {

// Answers false for an index off either end, so the walks below need no bounds test; the 64-bit
// index lets them add a stride without overflow.
bool IsCellColumnItem(CALineItemArray& items, int64_t i) {
    if (i < 0 || i >= items.ItemCount) return false;
    const CALineItem* item = items.GetItem(static_cast<int32_t>(i));
    return item != nullptr && (item->Flags & item_flag::kCellColumn) != 0;
}

// The loaded items of line p, with the table's draw lock held for as long as this lives.
class LockedLineItems {
public:
    // The lock member is declared before the items, so it is taken before they are fetched and
    // released after their last use.
    LockedLineItems(CParaTable& table, int32_t p) : lock_(table), items_(table.GetLineLayout(p, false)) {}
    CALineItemArray* Get() const { return items_; }

private:
    CParaTableLock lock_;
    CALineItemArray* items_;
};

CALineCellQueries* CellQueriesOf(CParaTable& table, int32_t p) {
    CAAreaLayout* area = table.GetAreaLayoutOf(p);
    return area != nullptr ? &area->CellsAt(p) : nullptr;
}

// Widened before the absolute value: INT32_MIN gives 2147483648, which the callers refuse as above
// INT32_MAX and answer r.
int64_t StrideDistance(int32_t stride) { return std::llabs(static_cast<int64_t>(stride)); }

}  // namespace

int32_t NextCellRunStart(CALineItemArray& items, int32_t r) {
    if (r < 0 || r >= items.ItemCount) return -1;
    // With texts at items 0, 1, 4, 5 and columns at 2, 3, r = 0 stops at 2 and then answers 4.
    int32_t i = r;
    while (i < items.ItemCount && !IsCellColumnItem(items, i)) ++i;
    while (i < items.ItemCount && IsCellColumnItem(items, i)) ++i;
    if (i < items.ItemCount) return i;
    return i > r ? items.ItemCount - 1 : -1;
}

int32_t PrevCellRunStart(CALineItemArray& items, int32_t n) {
    // From inside a run this finds that run's own start: with columns at 2 and 3, n = 5 gives 4,
    // while n = 4 gives 0.
    int64_t i = static_cast<int64_t>(n) - 1;
    if (i >= items.ItemCount) i = items.ItemCount - 1;
    while (i >= 0 && IsCellColumnItem(items, i)) --i;
    if (i < 0) return -1;
    while (i > 0 && !IsCellColumnItem(items, i - 1)) --i;
    return static_cast<int32_t>(i);
}

int32_t StepCellColumns(CALineItemArray& items, int32_t r, int32_t stride) {
    // A stride of 0 would test the same column forever.
    if (stride == 0) return r;
    int64_t i = r;
    while (IsCellColumnItem(items, i + stride)) i += stride;
    return static_cast<int32_t>(i);
}

int32_t LastItemStartingIn(CALineItemArray& items, int32_t start, int32_t end) {
    // Searched from the end, so the first match is the last item; an empty range, start equal to
    // end, matches none.
    for (int32_t i = items.ItemCount - 1; i >= 0; --i) {
        const CALineItem* item = items.GetItem(i);
        if (item != nullptr && item->Pos >= 0 && item->Pos >= start && item->Pos < end) return i;
    }
    return -1;
}

int32_t FindCellItem(CParaTable& table, int32_t p, int32_t cell) {
    const int32_t start = GetCellTextStart(table, p, cell);
    const int32_t end = GetCellTextEnd(table, p, cell);
    if (start < 0 || end < start) return -1;
    LockedLineItems items(table, p);
    return items.Get() != nullptr ? LastItemStartingIn(*items.Get(), start, end) : -1;
}

int32_t GetCellTextStart(CParaTable& table, int32_t p, int32_t cell) {
    CALineCellQueries* cells = CellQueriesOf(table, p);
    return cells != nullptr ? cells->GetCellTextStartAt(p, cell) : -1;
}

int32_t GetCellTextEnd(CParaTable& table, int32_t p, int32_t cell) {
    CALineCellQueries* cells = CellQueriesOf(table, p);
    return cells != nullptr ? cells->GetCellTextEndAt(p, cell) : -1;
}

int32_t NextCellRowStart(CParaTable& table, int32_t p, int32_t r) {
    if (table.IsKeisenPara(p) == 0) return -1;
    LockedLineItems items(table, p);
    return items.Get() != nullptr ? NextCellRunStart(*items.Get(), r) : -1;
}

int32_t PrevCellRowStart(CParaTable& table, int32_t p, int32_t n) {
    if (table.IsKeisenPara(p) == 0) return -1;
    LockedLineItems items(table, p);
    return items.Get() != nullptr ? PrevCellRunStart(*items.Get(), n) : -1;
}

int32_t StepFlaggedRows(CParaTable& table, int32_t p, int32_t r, int32_t stride) {
    LockedLineItems items(table, p);
    const int64_t step = StrideDistance(stride);
    return items.Get() != nullptr && step <= INT32_MAX ? StepCellColumns(*items.Get(), r, static_cast<int32_t>(step)) : r;
}

int32_t StepFlaggedRowsBack(CParaTable& table, int32_t p, int32_t r, int32_t stride) {
    LockedLineItems items(table, p);
    const int64_t step = StrideDistance(stride);
    return items.Get() != nullptr && step <= INT32_MAX ? StepCellColumns(*items.Get(), r, static_cast<int32_t>(-step)) : r;
}

void GetCellOfLineItem(CParaTable& table, int32_t p, int32_t r, int32_t& rowLine, int32_t& column) {
    // Set first, so that each early return leaves {-1, -1}.
    rowLine = -1;
    column = -1;
    CALineCellQueries* cells = CellQueriesOf(table, p);
    if (cells == nullptr) return;
    LockedLineItems items(table, p);
    if (items.Get() == nullptr) return;
    const CALineCellId cell = cells->GetCellOfItem(*items.Get(), r);
    rowLine = cell.RowLine;
    column = cell.Column;
}

}  // namespace vlk
