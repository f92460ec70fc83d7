#pragma once
// The codes of the frame anchor checks that IEdit IsExecutable 500, 502 and 506 answer: no caret,
// and no room left on the caret's line (CaretLineHasRoom) after the frame controller's check.

#include <cstdint>

namespace vlk {

namespace frame_anchor_code {
inline constexpr int32_t kNoCaret = 0x0101000A;
inline constexpr int32_t kNoRoom = 0x01011388;
}  // namespace frame_anchor_code

}  // namespace vlk
