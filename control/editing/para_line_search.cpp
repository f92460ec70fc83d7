/*
 * Walks the items of one line, loaded through the table, and compares a coordinate with each
 * item's extent. The two extent helpers serve both the search and the offset queries, so these
 * agree on where an item begins and ends.
 */
#include "control/editing/para_line_search.h"

#include "control/editing/para_table.h"
#include "control/editing/table_row_stops.h"
#include "control/layout/line_records.h"

namespace vlk {

namespace {

int32_t ExtentStart(const CALineItem& item) { return item.X - item.SpaceBefore; }
int32_t ExtentEnd(const CALineItem& item) { return item.X + item.Width + item.SpaceAfter; }

bool Picks(const CALineItem& item, int32_t x, int32_t mode) {
    switch (mode) {
        case coordinate_mode::kInside: return ExtentStart(item) <= x && x < ExtentEnd(item);
        // An item at 100 with width 40 has its middle at 120, so x = 120 picks it and x = 121
        // moves on to the next.
        case coordinate_mode::kNearHalf: return item.X + item.Width / 2 >= x;
        case coordinate_mode::kStartAfter: return ExtentStart(item) >= x;
        default: return false;
    }
}

}  // namespace

int32_t LineAtCoordinate(CParaTable& table, int32_t p, int32_t x, int32_t mode) {
    CParaTableLock lock(table);
    CALineItemArray* items = table.GetLineLayout(p, false);
    if (items == nullptr || items->ItemCount <= 0) return -1;
    const int32_t count = items->ItemCount;
    int32_t before = -1;
    for (int32_t i = 0; i < count; ++i) {
        const CALineItem* item = items->GetItem(i);
        if (item == nullptr) break;
        // Such a stop is never picked, yet it still counts in the item count returned for an x
        // past the end.
        if (IsTextEndStop(*item)) continue;
        if (mode == coordinate_mode::kBefore) {
            // With pen positions 0, 100 and 200, x = 150 stops at the third item and gives 1; an x
            // below the first position gives -1.
            if (item->X > x) return before;
            before = i;
        } else if (Picks(*item, x, mode)) {
            return i;
        }
    }
    const CALineItem* last = items->GetItem(count - 1);
    if (last != nullptr && x >= ExtentEnd(*last)) return count;
    return mode == coordinate_mode::kBefore ? count - 1 : -1;
}

int32_t GetLineStartOffset(CParaTable& table, int32_t item, int32_t p) {
    const CALineItem* record = table.GetRow(item, p, false);
    return record != nullptr ? ExtentStart(*record) : 0;
}

int32_t GetLineExtentEnd(CParaTable& table, int32_t item, int32_t p) {
    const CALineItem* record = table.GetRow(item, p, false);
    return record != nullptr ? ExtentEnd(*record) : 0;
}

}  // namespace vlk
