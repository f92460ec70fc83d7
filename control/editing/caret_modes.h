#pragma once
// The caret's mode numbers that name a mode object (the control's function modes map onto them).

#include <cstdint>

namespace vlk::caret_mode {

inline constexpr int32_t kRuledLine = 2;      // the ruled-line cursor
inline constexpr int32_t kFrameUnit1 = 3;     // the frame unit, stage 1
inline constexpr int32_t kFrameUnit2 = 5;     // the frame unit, stage 2
inline constexpr int32_t kRange = 6;          // range selection
inline constexpr int32_t kMode7 = 7;          // the mode-7 object
inline constexpr int32_t kZoomFrame = 11;     // the zoom frame
inline constexpr int32_t kRectangleUnit = 12; // the rectangle unit
inline constexpr int32_t kFieldEdit = 15;     // the field-edit object

}  // namespace vlk::caret_mode
