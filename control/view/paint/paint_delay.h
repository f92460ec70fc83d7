#pragma once
// What painting reads of a sheet's delayed redraw: the state of the sheet's delay and the
// drawing classes that a delay request can hold back. The requests themselves are the sheet's.

#include <cstdint>

namespace vlk {

// Mask bits that painting honours (the drawing classes a request can hold back).
inline constexpr uint32_t kDelayPaintClasses = 0x107D;

// States of a sheet's delayed drawing.
inline constexpr int32_t kDelayIdle = 0;          // normal
inline constexpr int32_t kDelayTimerRunning = 1;  // while the delay timer runs
inline constexpr int32_t kDelayedPass = 2;        // while the delayed pass draws

}  // namespace vlk
