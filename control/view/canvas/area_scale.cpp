/*
 * Scales one value by its source's per-mille factor: 1500 on -7 gives -10500 / 1000 = -10, as
 * integer division drops the fraction toward zero.
 */
#include "control/view/canvas/area_scale.h"

#include <algorithm>
#include <limits>

namespace vlk {

int32_t ScaledAreaValue(const IAreaScaleSource& source) {
    const int32_t factor = source.ScaleFactorPerMille();
    const int32_t value = source.ValueToScale();
    if (factor == 1000) return value;
    const int64_t scaled = int64_t{factor} * value / 1000;
    return static_cast<int32_t>(std::clamp<int64_t>(scaled, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace vlk
