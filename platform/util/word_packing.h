#pragma once
// Values packed from smaller parts held in one integer, and split back: a 32-bit word as two
// 16-bit halves (a message parameter, a version, a value kept in two text units), a 16-bit value
// as two bytes (a double-byte character code), a 64-bit value as two 32-bit halves (a stream
// offset passed in two parameters). Bytes laid out in a buffer go through byte_order.h instead.
//
// Each part is taken from its bits, whatever the sign of the whole; a join keeps only the width
// of each part, so a part too wide for its place is cut to it, never spilled into the other.

#include <cstdint>

namespace plat {

// ---- A 32-bit word as two 16-bit halves: the low half is bits 0-15. ----

constexpr uint16_t LowHalf(uint32_t word) { return static_cast<uint16_t>(word); }
constexpr uint16_t HighHalf(uint32_t word) { return static_cast<uint16_t>(word >> 16); }
constexpr uint32_t JoinHalves(uint16_t low, uint16_t high) { return uint32_t{high} << 16 | low; }

// ---- A 16-bit value as two bytes: the low byte is bits 0-7. ----

constexpr uint8_t LowByte(uint16_t value) { return static_cast<uint8_t>(value); }
constexpr uint8_t HighByte(uint16_t value) { return static_cast<uint8_t>(value >> 8); }
constexpr uint16_t JoinBytes(uint8_t low, uint8_t high) { return static_cast<uint16_t>(uint16_t{high} << 8 | low); }

// Byte `index` (0 to 3, 0 the lowest) of a 32-bit word.
constexpr uint8_t ByteOf(uint32_t word, uint32_t index) { return static_cast<uint8_t>(word >> (8 * index)); }

// ---- A 64-bit value as two 32-bit halves. ----

constexpr uint32_t LowHalf64(uint64_t value) { return static_cast<uint32_t>(value); }
constexpr uint32_t HighHalf64(uint64_t value) { return static_cast<uint32_t>(value >> 32); }
constexpr uint64_t JoinHalves64(uint32_t low, uint32_t high) { return uint64_t{high} << 32 | low; }

}  // namespace plat
