#pragma once
// Where the cell items of a row change when a column boundary moves: the offset of the cell
// boundary from the ruled line, and the column range that a new cell item takes. They read a
// row's grid and its cell items as they were before the change (or, for the ranges, the grid
// after its lines moved).

#include <cstdint>
#include <optional>

#include "control/tablerows/keisen_line_grid.h"

namespace vlk {

// The offset of the cell boundary at half position p from p, for a narrowing in the band.
int32_t CellOffsetAt(const CKeisenLineGrid& grid, const CKeisenRowCells& cells, int32_t p);

// Where a widening in the band inserts its half positions (p - Offset), and whether the new
// columns get a cell item of their own (Found).
struct KeisenBoundaryOffset {
    int32_t Offset = 0;
    bool Found = false;
};
KeisenBoundaryOffset BoundaryOffset(const CKeisenLineGrid& grid, const CKeisenRowCells& cells, int32_t p);

// The first range that does not end at or before a, when it lies within a..a + w.
std::optional<KeisenColumnRange> RangeWithin(const std::vector<KeisenColumnRange>& ranges, int32_t a, int32_t w);

// The range beside the cell whose boundary moves to a + b (forward, from the first cell) or
// from a by -b (backward, from the last cell); none when no cell matches.
std::optional<KeisenColumnRange> CellRangeForward(const CKeisenLineGrid& grid, const CKeisenRowCells& cells,
                                                  int32_t a, int32_t b, bool keepRightEnds);
std::optional<KeisenColumnRange> CellRangeBackward(const CKeisenLineGrid& grid, const CKeisenRowCells& cells,
                                                   int32_t a, int32_t b, bool keepRightEnds);

}  // namespace vlk
