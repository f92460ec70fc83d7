#pragma once
// The lists of keys that the key filter reports to the host as xvlKeyEvent: one list per
// function mode and key assignment, and two for the ruled-line table state. An entry is
// (shift state << 16) | virtual key, the shift state holding bit 0 Shift, bit 1 Ctrl, bit 2 Alt.

#include <cstdint>
#include <span>

#include "platform/util/word_packing.h"

namespace vlk {

inline constexpr int32_t kShiftStateShift = 1;
inline constexpr int32_t kShiftStateCtrl = 2;
inline constexpr int32_t kShiftStateAlt = 4;

constexpr uint32_t KeyEventEntry(int32_t virtualKey, int32_t shiftState) {
    return plat::JoinHalves(virtualKey, shiftState);
}

// The list for a state: in the ruled-line table state list A (key assignment other than 2) or
// B (key assignment 2), whatever the mode; else the function mode's list for the key
// assignment (2: the second list, other values the first). Modes 12 and 14 have a list only
// with key assignment 2; modes 7, 8, 11 and modes outside 1-16 have none (empty).
std::span<const uint32_t> KeyEventList(int32_t functionMode, int32_t keyAssign, bool ruledTableState);

}  // namespace vlk
