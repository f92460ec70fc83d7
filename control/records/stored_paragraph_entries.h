#pragma once
// The values of stored paragraph-header entries as the save computes them from the keys of a
// paragraph's attribute block: the pitch word of code 13, the size words of code 4 and the
// indent columns of codes 5 and 6.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace vlk {

// Pitch words carry bit 15; the low bits are the pitch code.
inline constexpr uint16_t kStoredPitchWordBit = 0x8000;
inline constexpr int32_t kStoredPitchCodeMin = 71;
inline constexpr int32_t kStoredPitchCodeMax = 706;

// The pitch word of a line pitch p: c = ((p × 72 + 127) / 254 × 127 + 45) / 90 with bit 15 set;
// nullopt when c lies outside 71-706.
std::optional<uint16_t> StoredPitchWordOf(int32_t linePitch);

// The size word of a unit/value pair: unit 8 gives (v × 4 + 5) / 10 with bit 15, unit 9 the
// same of the line pitch, a unit below 8 the unit itself, any other 0.
uint16_t StoredSizeWordOf(int32_t unit, int32_t value, int32_t linePitch);

// Codes 5 {c, a} and 6 {d, b} of an indent key {unit, a, b, c, d}: with unit 1 the values are
// divided by halfPitch, other units keep them as columns; each column lies in 0-255. The room
// that an aligned line leaves is not taken off: the key holds the paragraph's own indents, which
// that room never counts, and the load gives them back as they stand.
struct StoredIndentColumns {
    std::array<uint8_t, 2> first{};
    std::array<uint8_t, 2> last{};
};
StoredIndentColumns StoredIndentColumnsOf(std::span<const int16_t, 5> values, int32_t halfPitch);

}  // namespace vlk
