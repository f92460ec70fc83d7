#pragma once
// Results of the style and table operations: 1 for success, negative codes for failures.

#include <cstdint>

namespace vlk::style_result {

inline constexpr int32_t kOk = 1;
inline constexpr int32_t kNoMemory = -7;
inline constexpr int32_t kOtherFailure = -32;

}  // namespace vlk::style_result
