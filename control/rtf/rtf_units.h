#pragma once
// RTF lengths in native units (0.01 mm), with integer division as the reader rounds them.

#include <algorithm>
#include <cstdint>

namespace vlk {

inline int32_t ClampedUnits(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
// Twips: (v × 2540 + 36) ÷ 1440.
inline int32_t TwipsToUnits(int32_t twips) { return ClampedUnits((int64_t{twips} * 2540 + 36) / 1440); }
// Half-points: (v × 2540 + 36) ÷ 144.
inline int32_t HalfPointsToUnits(int32_t halfPoints) { return ClampedUnits((int64_t{halfPoints} * 2540 + 36) / 144); }
// Quarter-points: (v × 2540 + 36) ÷ 288.
inline int32_t QuarterPointsToUnits(int32_t quarterPoints) {
    return ClampedUnits((int64_t{quarterPoints} * 2540 + 36) / 288);
}

}  // namespace vlk
