#pragma once
// The arithmetic of the caret's page point: snapping a coordinate to a grid step, and the cells
// of a free zone (the stretch of a line beyond its text that the free cursor enters). A step or
// a cell width of 0 or less leaves the coordinate as it is, or refuses the cell: a document's
// grid may well be empty.

#include <cstdint>

namespace vlk::point_grid {

// Down to a multiple of the step (counted from 0, negative values included).
int32_t FloorToMultiple(int32_t value, int32_t step);
// Half away from zero to the nearest multiple of the step.
int32_t RoundToMultiple(int32_t value, int32_t step);

// A cell of a zone of `length` divided into n = max(length / cell, 1) cells, cell k spanning
// [k * length / n, (k + 1) * length / n): its start and end, the start of the cell after the
// next (the length when there is none), its number.
struct ZoneCell {
    int32_t start = 0;
    int32_t end = 0;
    int32_t afterNext = 0;
    int32_t number = 0;
};
// The cell that holds x (0 <= x < length); false for x outside, a length or cell below 1.
[[nodiscard]] bool FindZoneCell(int32_t x, int32_t length, int32_t cell, ZoneCell& out);

// Cell kinds of GetZoneCell: the cell before the one that holds x, that cell, the cell after.
inline constexpr int32_t kCellBefore = 0;
inline constexpr int32_t kCellAt = 1;
inline constexpr int32_t kCellAfter = 2;
// The cell of a kind for x in a zone of `length`: x beyond the length is refused for kinds 1 and
// 2 (kind 0 takes the length); a negative x is refused but for kind 2 (taken as 0). A split
// point inside the zone divides the parts before and after it separately. Kind 0 in the first
// cell of its part, and kind 2 in the last, are refused. start and size receive the cell.
[[nodiscard]] bool GetZoneCell(int32_t x, int32_t length, int32_t cell, int32_t kind, int32_t split, int32_t& start,
                               int32_t& size);

}  // namespace vlk::point_grid
