#pragma once
// The variable-space dialog's values in the control's and the recorder's terms: the dialog's unit
// index as the control's width unit (1 is a relative width, the others absolute), the width rounded
// half up to one decimal and the unit code a recorded statement carries.

#include <cstdint>

namespace klib {

inline constexpr int32_t kRelativeWidthUnit = 1;

// 0 -> 2, 1 -> 3, 2 -> 4, 3 -> 5, anything else -> 1.
int32_t MapVariableSpaceUnit(int32_t unitIndex);
// The integer part of (width x 100 + 5) x 0.1, times 0.1: 2.25 -> 2.3, 2.24
// -> 2.2.
double RecordedVariableSpaceWidth(double width);
// 1 for the control's units 2, 3 and 4; 101 for the others.
int32_t RecordedVariableSpaceUnit(int32_t unit);

}  // namespace klib
