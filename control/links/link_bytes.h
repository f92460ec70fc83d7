/*
 * Stores and loads 16-bit and 32-bit values byte by byte, lowest byte first, so neither the host's
 * byte order nor the pointer's alignment matters.
 */
#pragma once
// Little-endian fields of the link tables' directories and undo records.

#include <cstdint>

namespace vlk::link_bytes {

inline void PutLE16(uint8_t* out, uint16_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

inline void PutLE32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint16_t GetLE16(const uint8_t* in) {
    return static_cast<uint16_t>(in[0] | (in[1] << 8));
}

// Bytes are widened to unsigned first, so that in[3] shifted by 24 cannot reach an int's sign bit.
inline uint32_t GetLE32(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
           (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24);
}

}  // namespace vlk::link_bytes
