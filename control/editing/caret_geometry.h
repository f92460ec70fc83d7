#pragma once
// The small geometric rules of the caret and the mouse that need no layout: the caret sizes,
// the remembered x that vertical moves aim at, the split of a half-cell coordinate and the last
// half cell of a line's grid, the width of
// the selection margin before a box and what a tracker hit names.

#include <cstdint>

namespace vlk {

// Caret sizes in layout units.
inline constexpr int32_t kCaretFullCell = 176;
inline constexpr int32_t kCaretHalfCell = 88;
inline constexpr int32_t kThickCaretWidth = 44;

// The x vertical moves aim at after the caret stood on an item: the item's origin plus half its
// width rounded up, at most 100 further.
int32_t RememberedX(int32_t itemX, int32_t itemWidth);

// Half-cell coordinate 2 x item + 1 + half split into its item and half (negative coordinates
// give item -1 or below as the division gives them; the half is never negative).
struct HalfCell {
    int32_t Item = 0;
    int32_t Half = 0;
};
HalfCell SplitHalfCellCoordinate(int32_t coordinate);

// The last half cell of a line's items, counting each item as a column: the first half of the
// last item's column, 2 x lastItem + 1 (saturated).
int32_t LastGridHalfCell(int32_t lastItem);

// The width of the selection margin before a box: 800 units unless the box's own margin width
// (from its columns) or the width another box leaves is smaller; negative widths count as 0.
inline constexpr int32_t kMarginWidth = 800;
// How far the margin band reaches into the box.
inline constexpr int32_t kMarginReach = 30;
int32_t LimitMarginWidth(int32_t width);

// A tracker (frame handle or box edge) hit at a point.
struct TrackerHit {
    static constexpr int32_t kBoxEdge = 1;
    static constexpr int32_t kFrameHandle = 4;
    int32_t Kind = 0;
    int32_t Index = -1;  // the tracker's index in the control's list
};

}  // namespace vlk
