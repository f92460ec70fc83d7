#pragma once
// Where a frame lands inside the rectangles the layout gives it, from the frame's placement
// settings in the frame table: at a point (type 0), aligned inside its area (type 1) or inside
// its page (type 2), held inside unless the frame may leave its area. Made on the stack for one
// placement; layout units (0.01 mm) throughout, sums held to 32 bits.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CDocFrameTable;

class CFramePlacementCalculator {
public:
    explicit CFramePlacementCalculator(const CDocFrameTable& frames) : frames_(frames) {}

    // Reads the frame's type, alignments, offsets, size and base position; false for a frame
    // the table does not hold.
    [[nodiscard]] bool LoadPlacement(int32_t frame);
    // The frame's rectangle (LoadPlacement first):
    //  - type 0: at (x, y) with the frame's size;
    //  - type 1: inside `second` by the alignment along the line, y + the vertical offset across
    //    it, relative to the area's corner, pushed back inside the area (horizontal writing: when
    //    its top is not negative; vertical: when its right edge does not pass the area);
    //  - type 2: aligned inside `first` (base position 1) or `second` (0), absolute, and held
    //    inside `first`.
    // 1; 0 for another type or base position or a frame the table does not hold.
    [[nodiscard]] int Place(const CALayoutRect& first, const CALayoutRect& second, int32_t x, int32_t y, int32_t frame,
                            bool vertical, CALayoutRect& out);

private:
    CALayoutRect PlaceInArea(const CALayoutRect& area, int32_t y, bool vertical) const;

    const CDocFrameTable& frames_;
    int32_t frame_ = -1;
    int16_t type_ = 0;
    int16_t hAlign_ = 0;
    int16_t vAlign_ = 0;
    int32_t hOffset_ = 0;
    int32_t vOffset_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int16_t basePosition_ = 0;
};

}  // namespace vlk
