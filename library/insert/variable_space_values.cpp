/*
 * Converts single values by arithmetic and range checks, keeping no state between calls.
 */
#include "library/insert/variable_space_values.h"

#include <cmath>

namespace klib {

int32_t MapVariableSpaceUnit(int32_t unitIndex) {
    constexpr int32_t kMostAbsoluteIndex = 3;
    return unitIndex >= 0 && unitIndex <= kMostAbsoluteIndex ? unitIndex + 2 : kRelativeWidthUnit;
}

// For 2.24, 224 + 5 is 229, a tenth is 22.9, cut to 22, giving about 2.2.
double RecordedVariableSpaceWidth(double width) { return std::trunc((width * 100 + 5) * 0.1) * 0.1; }

int32_t RecordedVariableSpaceUnit(int32_t unit) {
    constexpr int32_t kLengthUnitCode = 1;
    constexpr int32_t kOtherUnitCode = 101;
    return unit >= 2 && unit <= 4 ? kLengthUnitCode : kOtherUnitCode;
}

}  // namespace klib
