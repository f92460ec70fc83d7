#pragma once
// Packers for common value shapes kept under attribute-block keys. Each packer writes into a
// unit buffer and returns the number of units written; each unpacker reads the same layout.

#include <cstdint>

namespace vlk {

// 2 units: a 32-bit word, high half first: bit 31 the flag, bits 0-30 a signed 31-bit value.
[[nodiscard]] int32_t PackFlagged31(char16_t* out, bool flag, int32_t value);
void UnpackFlagged31(const char16_t* in, bool& flag, int32_t& value);

// 5 units: code, then a, b, c, d each clamped to the signed 16-bit range.
[[nodiscard]] int32_t PackUnitQuad(char16_t* out, uint16_t code, int32_t a, int32_t b, int32_t c, int32_t d);
void UnpackUnitQuad(const char16_t* in, uint16_t& code, int32_t& a, int32_t& b, int32_t& c, int32_t& d);

// 2 + 2n units: value, n, then n pairs (low 16 bits of the key, value clamped to the signed
// 16-bit range). The unpacker reads the pairs back as unsigned 16-bit numbers and returns the
// position after the pairs it read. The stored n comes from the text, so it reads no more pairs
// than the inCount units of in hold or the capacity of keys and values allows, and reports that
// number in n; null when in holds fewer than 2 units.
[[nodiscard]] int32_t PackPairList(char16_t* out, uint16_t value, uint16_t n, const int32_t* keys, const int32_t* values);
const char16_t* UnpackPairList(const char16_t* in, int32_t inCount, uint16_t& value, uint16_t& n, uint16_t* keys,
                               uint16_t* values, int32_t capacity);

}  // namespace vlk
