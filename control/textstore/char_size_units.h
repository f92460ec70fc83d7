#pragma once
// Character sizes and the absolute character spacings and baseline shifts: records, styles and
// the layout keep them in hundredths of a millimetre; the attribute commands and the automation
// speak hundredths of a point. A value given in points is stored to the nearest hundredth of a
// millimetre and reads back to the nearest twentieth of a point, so that any value given to a
// twentieth of a point (10.5, 10.55, 14) reads back as given.

#include <cstdint>
#include <optional>

#include "platform/util/decimal_cut.h"
#include "platform/util/saturate.h"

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

// Points to hundredths of a point: the thousandths truncated, a last digit of 5 to 9 rounds up
// (so a negative value rounds toward zero).
inline int32_t PointsToHundredths(double points) {
    const int32_t thousandths = plat::TruncateToInt32(points * 1000.0);
    const int32_t hundredths = thousandths / 10;
    return thousandths % 10 >= 5 ? hundredths + 1 : hundredths;
}

// Points as the records keep them: rounded to hundredths of a point, then to hundredths of a
// millimetre.
inline int32_t FromPoints(double points) {
    return plat::SaturateInt32(FromHundredthsOfPoint(PointsToHundredths(points)));
}

// Points cut to hundredths of a point as they are written: the decimal digits after the
// hundredths are dropped from the shortest decimal form of the value, so that 12.34 gives 1234
// and 9.999 gives 999 (no binary fraction below the written digits counts). None for a value
// that is not finite or does not fit in 32 bits.
inline std::optional<int32_t> CutPointsToHundredths(double points) {
    const std::optional<int64_t> hundredths = plat::CutToDecimalDigits(points, 2);
    if (!hundredths || *hundredths < INT32_MIN || *hundredths > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*hundredths);
}

// A stored value in points, to the nearest twentieth of a point.
inline double ToPoints(int64_t stored) { return static_cast<double>(ToHundredthsOfPoint(stored)) / 100.0; }

static_assert(FromHundredthsOfPoint(1050) == 370 && ToHundredthsOfPoint(370) == 1050);
static_assert(ToHundredthsOfPoint(353) == 1000 && ToHundredthsOfPoint(-494) == -1400);

}  // namespace vlk::char_units
