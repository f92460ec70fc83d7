#pragma once
// The unset markers of the style records' fields, by width: a field at its marker leaves the
// attribute to the next level.

#include <cstdint>

namespace vlk::unset_marker {

inline constexpr uint8_t kByte = 0xFF;
inline constexpr int16_t kCount = static_cast<int16_t>(0x8000);
inline constexpr uint16_t kWord = 0xFFFF;
inline constexpr int32_t kLong = 0x7FFFFFFF;
inline constexpr uint32_t kColor = 0xFFFFFFFF;

}  // namespace vlk::unset_marker
