#pragma once
// Small rectangle arithmetic of the sheet paint, held within 32 bits.

#include <algorithm>
#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

// Logical units that a cut side of a paper reaches: papers are collected 100 past the near
// sides and 300 past the far ones, and the paper area reaches 300 past a cut top or right side.
inline constexpr int32_t kCutReachNear = 100;
inline constexpr int32_t kCutReachFar = 300;

// v + d, held within 32 bits.
inline int32_t ClampedAdd(int32_t v, int64_t d) {
    return static_cast<int32_t>(std::clamp<int64_t>(v + d, INT32_MIN, INT32_MAX));
}

// One pixel (unit) more on each side.
inline plat::gfx::Rect GrownByOne(const plat::gfx::Rect& r) {
    return {ClampedAdd(r.left, -1), ClampedAdd(r.top, -1), ClampedAdd(r.right, 1), ClampedAdd(r.bottom, 1)};
}

}  // namespace vlk
