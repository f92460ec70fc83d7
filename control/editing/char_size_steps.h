#pragma once
// The size and spacing steps of the range commands: each character moves one step from its own
// current value, so characters of different sizes or spacings each move by one step.

#include <cstdint>

#include "control/areas/area_levels.h"
#include "control/editing/char_attr_commands.h"

namespace vlk {

// The step kinds of the range operation codes 187-190.
namespace char_step {
inline constexpr int32_t kSizeUp = 0;
inline constexpr int32_t kSizeDown = 1;
inline constexpr int32_t kSpaceUp = 2;
inline constexpr int32_t kSpaceDown = 3;
}  // namespace char_step

// The smallest and largest sizes a step gives (hundredths of a point).
inline constexpr int32_t kLeastSteppedSize = 105;
inline constexpr int32_t kMostSteppedSize = 17650;

// A size one step up (direction +2) or down (-2): the size counted in units of 3.53 hundredths
// of a point (rounded half up), moved by 20 units, kept within 30 ... 5000 units, and turned back
// into hundredths of a point (truncated). 1050 up gives 1119, 1119 down 1048.
int32_t StepCharSize(int32_t size, int32_t direction);

// A spacing one step up or down (char_step::kSpaceUp or kSpaceDown) from the character's current
// spacing: relative spacing (1024ths of the size) by 51 within -2048 ... 2048; absolute spacing
// (hundredths of a point) up by width * 5 / 100, down by width * 5 / 105, within -20000 ... 20000,
// where width is the character's laid-out width. The result keeps the kind (unit 1 absolute).
CCharAttrValue StepCharSpace(int32_t kind, const SpacingPair& current, int32_t width);

}  // namespace vlk
