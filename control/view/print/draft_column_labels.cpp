/*
 * Turns line numbers and pitches into fixed-width label text with integer arithmetic alone; both
 * label functions build on FormatNumberField, the pitch label joining two fields with a point.
 */
#include "control/view/print/draft_column_labels.h"

#include <algorithm>

namespace vlk {

namespace {

constexpr int32_t kLineNumberField = 5;
// Millimetres and points: three places, the point, one decimal.
constexpr int32_t kWholeField = 3;
// Inches: two places, the point, two decimals.
constexpr int32_t kInchWholeField = 2;
constexpr int32_t kInchFractionField = 2;

std::u16string Decimal(int64_t whole, int32_t wholeField, int64_t fraction, int32_t fractionField) {
    return FormatNumberField(whole, wholeField, false) + u"." + FormatNumberField(fraction, fractionField, true);
}

}  // namespace

std::u16string FormatNumberField(int64_t value, int32_t width, bool zeros) {
    width = std::clamp(width, 0, kMaxNumberField);
    std::u16string field(static_cast<size_t>(width), zeros ? u'0' : u' ');
    uint64_t rest = value > 0 ? static_cast<uint64_t>(value) : 0;
    for (int32_t place = width - 1; place >= 0; --place) {
        field[static_cast<size_t>(place)] = static_cast<char16_t>(u'0' + rest % 10);
        rest /= 10;
        // Tested after a digit is stored, so 0 still shows one "0"; when the field runs out first,
        // high digits are lost: 123456 in five places gives "23456".
        if (rest == 0) break;
    }
    return field;
}

std::u16string LineNumberLabel(int32_t index, bool continuation) {
    if (continuation) return u"~    ";
    return FormatNumberField(int64_t{index} + 1, kLineNumberField, false);
}

std::u16string LinePitchLabel(int32_t pitch, int32_t unit) {
    int64_t value = std::max(pitch, 0);
    if (unit == kPitchUnitInch) {
        // Adding 127, half of 254, rounds to the nearest hundredth of an inch: 529 gives 5417, and
        // 5417 / 254 = 21 shows as " 0.21".
        const int64_t scaled = value * 10 + 127;
        return Decimal(scaled / 25400, kInchWholeField, (scaled / 254) % 100, kInchFractionField);
    }
    // Points: hundredths of a point, rounded.
    if (unit == kPitchUnitPoint) value = (value * 720 + 127) / 254;
    // The last digit is cut, not rounded: 529 in millimetres shows "  5.2". In points 529 first
    // becomes 1500 and shows " 15.0".
    return Decimal(value / 100, kWholeField, (value / 10) % 10, 1);
}

}  // namespace vlk
