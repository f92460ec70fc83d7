#pragma once
// Frame lengths through automation: doubles in millimetres, kept by the frame table and the
// frame setup as 32-bit hundredths of a millimetre.

#include <cmath>
#include <cstdint>
#include <limits>

namespace vlk::frame_length {

inline constexpr double kMillimetresPerUnit = 0.01;
inline constexpr double kUnitsPerMillimetre = 100.0;

// The hundredths of a millimetre of a length, truncated toward zero; false when they do not
// fit 32 bits (or the value is not a number).
[[nodiscard]] inline bool ToUnits(double millimetres, int32_t& units) {
    const double scaled = std::trunc(millimetres * kUnitsPerMillimetre);
    if (!(scaled >= std::numeric_limits<int32_t>::min() && scaled <= std::numeric_limits<int32_t>::max())) return false;
    units = static_cast<int32_t>(scaled);
    return true;
}

}  // namespace vlk::frame_length
