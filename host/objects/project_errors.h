#pragma once
// The errors that the host's definition-file projects raise, by the runtime's class and number.

#include <cstdint>

namespace khost {

namespace project_failure {
inline constexpr uint32_t kElementClass = 118;
inline constexpr int32_t kMissingElement = 322;
inline constexpr uint32_t kFileClass = 120;
inline constexpr int32_t kFileNotFound = 320;
inline constexpr int32_t kBadPath = 321;
inline constexpr uint32_t kAccessClass = 121;
inline constexpr int32_t kClosed = 330;
inline constexpr int32_t kReadOnly = 351;
inline constexpr uint32_t kFormatClass = 125;
inline constexpr int32_t kBadFormat = 331;
}  // namespace project_failure

[[noreturn]] void RaiseProjectError(uint32_t errorClass, int32_t number);

}  // namespace khost
