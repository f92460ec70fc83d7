#pragma once
// Character sizes and the absolute character spacings and baseline shifts: records, styles and
// the layout keep them in hundredths of a millimetre; the attribute commands and the automation
// speak hundredths of a point. A value given in points is stored to the nearest hundredth of a
// millimetre and reads back to the nearest twentieth of a point, so that any value given to a
// twentieth of a point (10.5, 10.55, 14) reads back as given.

#include <cstdint>

namespace vlk::char_units {

// Hundredths of a point to hundredths of a millimetre, halves away from zero.
constexpr int64_t FromHundredthsOfPoint(int64_t value) {
    const int64_t scaled = value * 2540;
    return (scaled >= 0 ? scaled + 3600 : scaled - 3600) / 7200;
}

// Hundredths of a millimetre to hundredths of a point, to the nearest multiple of 5.
constexpr int64_t ToHundredthsOfPoint(int64_t units) {
    constexpr int64_t kStep = 2540 * 5;
    const int64_t scaled = units * 7200;
    return (scaled >= 0 ? scaled + kStep / 2 : scaled - kStep / 2) / kStep * 5;
}

static_assert(FromHundredthsOfPoint(1050) == 370 && ToHundredthsOfPoint(370) == 1050);
static_assert(ToHundredthsOfPoint(353) == 1000 && ToHundredthsOfPoint(-494) == -1400);

}  // namespace vlk::char_units
