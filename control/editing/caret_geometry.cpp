/*
 * Plain integer arithmetic for caret and mouse placement, with no state kept between calls.
 */
#include "control/editing/caret_geometry.h"

#include <algorithm>

#include "platform/util/saturate.h"

namespace vlk {

int32_t RememberedX(int32_t itemX, int32_t itemWidth) {
    return itemX + std::min((itemWidth + 1) / 2, 100);
}

HalfCell SplitHalfCellCoordinate(int32_t coordinate) {
    const int32_t zeroBased = coordinate - 1;
    HalfCell cell{zeroBased / 2, zeroBased % 2};
    // Division truncates toward zero, so coordinate 0 gives item 0 with remainder -1, raised to 0
    // here.
    if (cell.Half < 0) cell.Half = 0;
    return cell;
}

int32_t LastGridHalfCell(int32_t lastItem) { return plat::SaturateInt32(2 * int64_t{lastItem} + 1); }

int32_t LimitMarginWidth(int32_t width) { return std::clamp(width, 0, kMarginWidth); }

}  // namespace vlk
