#pragma once
// Small numeric helpers and the control's function modes that the sheets look at.

#include <algorithm>
#include <cstdint>

namespace vlk {

// A 64-bit result held within the 32-bit range.
inline int32_t SheetClamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Zoom codes that show the current block's own zoom rather than fit a rectangle: 0 (free) and
// 100-108 (the fixed percentages).
inline bool IsFreeZoom(int32_t code) { return code == 0 || (code >= 100 && code <= 108); }

// Function modes: a frame's object is active in place; the range is being recomputed.
inline constexpr int32_t kModeInPlaceFrame = 10;
inline constexpr int32_t kModeRangeUpdate = 12;

}  // namespace vlk
