/*
 * Snaps coordinates to multiples of a step and divides a zone into nearly equal cells, in integers
 * only. Both cell functions take their bounds from CellBound, so a cell ends exactly where the
 * next starts and the last one ends at the length. GetZoneCell first narrows the zone to one side
 * of the split, finds the cell there through FindZoneCell and then steps to the neighbour asked
 * for.
 */
#include "control/editing/point_grid.h"

#include <algorithm>

#include "platform/util/saturate.h"

namespace vlk::point_grid {

int32_t FloorToMultiple(int32_t value, int32_t step) {
    if (step <= 0) return value;
    int64_t quotient = static_cast<int64_t>(value) / step;
    // Integer division truncates toward zero, so a negative value with a remainder needs one more
    // step down: -7 with step 5 gives -1, then -2, hence -10.
    if (static_cast<int64_t>(value) % step < 0) --quotient;
    return plat::SaturateInt32(quotient * step);
}

int32_t RoundToMultiple(int32_t value, int32_t step) {
    if (step <= 0) return value;
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    // Rounding the magnitude sends halves away from zero on both sides: with step 4, 6 becomes 8
    // and -6 becomes -8.
    const int64_t rounded = (magnitude + step / 2) / step * step;
    return plat::SaturateInt32(value < 0 ? -rounded : rounded);
}

namespace {

// The bound of cell k of a zone divided into n cells.
int32_t CellBound(int64_t k, int32_t length, int64_t n) { return static_cast<int32_t>(k * length / n); }

}  // namespace

bool FindZoneCell(int32_t x, int32_t length, int32_t cell, ZoneCell& out) {
    if (length < 1 || cell < 1 || x < 0 || x >= length) return false;
    const int64_t n = std::max<int64_t>(length / cell, 1);
    // Only an estimate: length 10 and cell 3 give three cells with bounds 0, 3, 6 and 10, and x =
    // 3 yields 9 / 10 = 0 although cell 1 starts at 3, so the second loop moves k up.
    int64_t k = static_cast<int64_t>(x) * n / length;
    // The division's rounding can leave x one cell off.
    while (k > 0 && x < CellBound(k, length, n)) --k;
    while (k + 1 < n && x >= CellBound(k + 1, length, n)) ++k;
    out.start = CellBound(k, length, n);
    out.end = CellBound(k + 1, length, n);
    out.afterNext = k + 2 <= n ? CellBound(k + 2, length, n) : length;
    out.number = static_cast<int32_t>(k);
    return true;
}

bool GetZoneCell(int32_t x, int32_t length, int32_t cell, int32_t kind, int32_t split, int32_t& start,
                 int32_t& size) {
    if (length < 1 || cell < 1) return false;
    if (x > length) {
        if (kind != kCellBefore) return false;
        x = length;
    }
    if (x < 0) {
        if (kind != kCellAfter) return false;
        x = 0;
    }
    // The part of the zone that x falls in.
    int32_t offset = 0;
    int32_t partLength = length;
    // A split at either end or outside the zone divides nothing. An x equal to the split belongs
    // to the second part.
    if (split > 0 && split < length) {
        if (x < split) {
            partLength = split;
        } else {
            offset = split;
            partLength = length - split;
        }
    }
    const int32_t local = x - offset;
    ZoneCell at;
    int32_t number = 0;
    const int64_t n = std::max<int64_t>(partLength / cell, 1);
    if (local >= partLength) {
        number = static_cast<int32_t>(n);  // one past the last cell: only kind 0 gets here
    } else if (FindZoneCell(local, partLength, cell, at)) {
        number = at.number;
    } else {
        return false;
    }
    const int64_t wanted = static_cast<int64_t>(number) + (kind == kCellBefore ? -1 : kind == kCellAfter ? 1 : 0);
    // At x equal to the length, number is n: kind 0 gets the last cell, while kinds 1 and 2 reach
    // n or more and are refused.
    if (wanted < 0 || wanted >= n) return false;
    // The offset turns the part's bound back into a zone coordinate: length 10, split 4, cell 2, x
    // = 5 and kind 2 give start 4 + 2 = 6 and size 2.
    start = offset + CellBound(wanted, partLength, n);
    size = CellBound(wanted + 1, partLength, n) - CellBound(wanted, partLength, n);
    return true;
}

}  // namespace vlk::point_grid
