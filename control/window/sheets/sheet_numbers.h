#pragma once
// Small numeric helpers and the control's function modes that the sheets look at.

#include <algorithm>
#include <cstdint>

#include "control/view/panes/view_zoom_codes.h"

namespace vlk {

// A 64-bit result held within the 32-bit range.
inline int32_t SheetClamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Zoom codes that show the current block's own zoom rather than fit a rectangle: 0 (free) and
// 100-108 (the fixed percentages).
inline bool IsFreeZoom(int32_t code) { return code == 0 || (code >= 100 && code <= 108); }

// Function modes: the frames are selected and operated on; a frame's object is active in place;
// a zoom frame is drawn; the range is being recomputed.
inline constexpr int32_t kModeFrames = 6;
inline constexpr int32_t kModeInPlaceFrame = 10;
inline constexpr int32_t kModeZoomFrame = 11;
inline constexpr int32_t kModeRangeUpdate = 12;

// The wheel's zoom: a step of 20 percent within the view's zooms (25 to 800 percent).
inline constexpr int32_t kWheelZoomStep = 20;
// One notch of the wheel.
inline constexpr int32_t kWheelNotch = 120;

// The zoom one wheel step makes of `zoom`: up when the wheel turned away from the user (a
// negative accumulator), else down, within the bounds.
inline int32_t WheelZoomStep(int32_t zoom, int32_t accumulator) {
    const int64_t step = accumulator < 0 ? kWheelZoomStep : -kWheelZoomStep;
    return static_cast<int32_t>(std::clamp<int64_t>(zoom + step, kSmallestZoom, kMaxZoom));
}
// The lines a wheel message scrolls: the system's lines a notch, and one more for each further
// whole notch the accumulator holds.
inline int64_t WheelScrollCount(uint32_t lines, int32_t accumulator) {
    return std::min<int64_t>(lines, INT32_MAX) + (accumulator < 0 ? -int64_t{accumulator} : accumulator) / kWheelNotch - 1;
}

}  // namespace vlk
