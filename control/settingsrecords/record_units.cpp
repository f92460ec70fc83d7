/*
 * Converts single values between the compact records' units and those in memory. Each result is
 * computed in 64 bits where it could overflow and then held to the target's range, so an extreme
 * value saturates instead of wrapping. The functions share no state.
 */
#include "control/settingsrecords/record_units.h"

#include <algorithm>
#include <array>
#include <limits>

#include "control/records/stored_size_codes.h"
#include "platform/gfx/colour.h"

namespace vlk::settings_records {

int32_t Clamp32(int64_t value, int32_t low, int32_t high) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, low, high));
}

namespace {

int16_t Narrow16(int64_t value) {
    return static_cast<int16_t>(
        Clamp32(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

}  // namespace

// Truncation drops the half: 3 gives 15 / 2 = 7, and -3 gives -7.
int32_t LengthFromRecord(int32_t value) { return Clamp32(int64_t{value} * 5 / 2, INT32_MIN, INT32_MAX); }

int16_t LengthToRecord(int64_t value) { return Narrow16(value * 2 / 5); }

int32_t SizeFromRecord(int32_t value) { return Clamp32(SizeOfStoredPoints(value), INT32_MIN, INT32_MAX); }

int16_t SizeToRecord(int64_t size) { return Narrow16(StoredPointsOfSize(size)); }

int32_t ScaleByPercent(int32_t size, int32_t percent) {
    if (percent == 100) return size;
    // 353 at 90 percent gives 317700 / 1000 = 317.
    return Clamp32(int64_t{size} * percent * 10 / 1000, INT32_MIN, INT32_MAX);
}

uint32_t ColourOfCode(uint32_t code) {
    static constexpr std::array<uint32_t, 8> kColours = {0,        0xFF0000, 0x0000FF, 0xFF00FF,
                                                         0x00FF00, 0xFFFF00, 0x00FFFF, 0};
    return code < kColours.size() ? kColours[code] : 0;
}

uint8_t CodeOfColour(uint32_t colour) {
    // Holds 7 minus the code, with 0 for both black and white. Yellow has red and green, so bits
    // is 6, the entry is 1 and the code 7 - 1 = 6.
    static constexpr std::array<uint8_t, 8> kTable = {0, 6, 3, 2, 5, 4, 1, 0};
    // The top bit of each channel: blue in bit 0, green in bit 1, red in bit 2.
    namespace gfx = plat::gfx;
    const uint32_t bits =
        (gfx::BlueOf(colour) >> 7) | ((gfx::GreenOf(colour) >> 7) << 1) | ((gfx::RedOf(colour) >> 7) << 2);
    const uint8_t code = kTable[bits];
    return code == 0 ? 0 : static_cast<uint8_t>(7 - code);
}

}  // namespace vlk::settings_records
