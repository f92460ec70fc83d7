#pragma once
// The result codes of the search operations and the search result object.

#include <cstdint>

namespace vlk::search_code {

inline constexpr int32_t kDone = 0;
inline constexpr int32_t kIllegal = 0x01010001;         // a failure without a code of its own
inline constexpr int32_t kNotImplemented = 0x01010001;  // a member whose work is not built
inline constexpr int32_t kSearchStopped = 0x0101060F;   // Esc; a style search that cannot start
inline constexpr int32_t kBadExpression = 0x01010610;   // ErrorPosition above 0; any replace-all failure
inline constexpr int32_t kReplaceHoldsItem = 0x01010640;
inline constexpr int32_t kReplaceRefused = 0x01010641;
inline constexpr int32_t kReplaceStopped = 0x01010643;
inline constexpr int32_t kSelectStopped = 0x01010672;

}  // namespace vlk::search_code
