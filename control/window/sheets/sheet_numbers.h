#pragma once
// Small numeric helpers and the control's function modes that the sheets look at.

#include <algorithm>
#include <cstdint>

namespace vlk {

// A 64-bit result held within the 32-bit range.
inline int32_t SheetClamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Function modes: a frame's object is active in place; the range is being recomputed.
inline constexpr int32_t kModeInPlaceFrame = 10;
inline constexpr int32_t kModeRangeUpdate = 12;

}  // namespace vlk
