#pragma once
// Arithmetic done in 64 bits and brought back into 32-bit values at the ends of the range, so
// that coordinates, sizes and counts from files or host calls cannot overflow.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace plat {

[[nodiscard]] constexpr int32_t SaturateInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A double truncated toward zero (or rounded) into 32 bits, held at the ends; NaN gives 0.
[[nodiscard]] inline int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::trunc(std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                                              std::numeric_limits<int32_t>::max())));
}
[[nodiscard]] inline int32_t RoundToInt32(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::round(std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                                              std::numeric_limits<int32_t>::max())));
}

// numerator / denominator, truncating and saturated; 0 for a zero denominator.
[[nodiscard]] constexpr int32_t DivideOrZero(int64_t numerator, int64_t denominator) {
    if (denominator == 0) return 0;
    // The one quotient that does not fit in 64 bits saturates as well.
    if (denominator == -1 && numerator == std::numeric_limits<int64_t>::min()) {
        return std::numeric_limits<int32_t>::max();
    }
    return SaturateInt32(numerator / denominator);
}

}  // namespace plat
