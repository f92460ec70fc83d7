#pragma once
// Fixed item widths of the line-breaking and alignment tests: character size 1024, a
// full-width character 1024 units, a half-width one 512.

#include <cstdint>

namespace vlk::line_break_test {

inline constexpr int32_t kFull = 1024;
inline constexpr int32_t kHalf = 512;

}  // namespace vlk::line_break_test
