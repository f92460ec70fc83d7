/*
 * Works out paragraph-header entry values in integer arithmetic; the functions keep no state and
 * can be called in any order.
 */
#include "control/records/stored_paragraph_entries.h"

#include <algorithm>

namespace vlk {

namespace {

uint16_t PointSizeWord(int64_t value) {
    // Adding 5 rounds to the nearest: 250 gives 1005 / 10 = 100, so the word is 0x8064.
    const int64_t size = (value * 4 + 5) / 10;
    return static_cast<uint16_t>(kStoredPitchWordBit | (size & 0x7FFF));
}

}  // namespace

std::optional<uint16_t> StoredPitchWordOf(int32_t linePitch) {
    // Each division must truncate in this order: 250 gives 71, then 9062 / 90 = 100.
    const int64_t code = ((int64_t{linePitch} * 72 + 127) / 254 * 127 + 45) / 90;
    if (code < kStoredPitchCodeMin || code > kStoredPitchCodeMax) return std::nullopt;
    return static_cast<uint16_t>(kStoredPitchWordBit | code);
}

uint16_t StoredSizeWordOf(int32_t unit, int32_t value, int32_t linePitch) {
    if (unit == 8) return PointSizeWord(value);
    if (unit == 9) return PointSizeWord(linePitch);
    if (unit >= 0 && unit < 8) return static_cast<uint16_t>(unit);
    return 0;
}

StoredIndentColumns StoredIndentColumnsOf(std::span<const int16_t, 5> values, int32_t halfPitch) {
    auto columns = [&](int16_t value) {
        // A halfPitch of 0 or less gives column 0 instead of a division by zero.
        const int64_t c = values[0] == 1 ? (halfPitch > 0 ? value / halfPitch : 0) : value;
        return static_cast<uint8_t>(std::clamp<int64_t>(c, 0, 0xFF));
    };
    return {{columns(values[3]), columns(values[1])}, {columns(values[4]), columns(values[2])}};
}

}  // namespace vlk
