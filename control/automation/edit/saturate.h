#pragma once
// Layout arithmetic done in 64 bits and brought back into 32-bit coordinates at the ends of the
// range, so that points and sizes from the host or far off the page cannot overflow.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vlk {

inline int32_t SaturateInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace vlk
