#pragma once
// The arithmetic of the one-keystroke paragraph steps: the next line spacing of a step up or
// down, an indent moved in or out by one pitch, and the tab stop an indent jumps to. Lengths are
// layout offsets along the line unless a name says pitches; every result is clamped, and a
// quotient whose divisor comes from data is taken only when the divisor is positive.

#include <cstdint>
#include <optional>
#include <span>

#include "control/areas/line_spacing.h"

namespace vlk {

// Line spacing types the steps know.
namespace spacing_type {
inline constexpr int32_t kProportional = 8;  // 0 reads as 8
inline constexpr int32_t kKept = 7;          // the steps leave it alone
inline constexpr int32_t kPerMille = 9;      // thousandths of a line
}  // namespace spacing_type

// The spacing after one step: type 0 and 8 by a tenth of their value (type 8, 0..10000), the
// presets 2-6 and an unset spacing from 500, 330, 250, 670, 750 and 1000 by 100 (type 9,
// 0..2000), any other type from its own value by 100 (type 9); none for type 7.
std::optional<LineSpacing> SteppedLineSpacing(LineSpacing current, bool up);

// A head indent moved by one pitch of `pitch` offsets: in, to the next pitch boundary but not
// past room (the line length less the end indent of its pair, at least 0); out, to the pitch
// boundary below it, at least 0. The value as it is when pitch is not positive.
int32_t StepIndentOffset(int32_t value, int32_t pitch, int32_t room, bool in);
// The same counted in pitches: in adds 1 while below room, out takes 1 while above 0.
int32_t StepIndentPitches(int32_t value, int32_t room, bool in);

// Where an indent at e jumps: among the tab stops (ascending offsets) while e lies before the
// last one, right to the first stop past e and left to the stop before the first one at or past
// e (0 before the first); past the stops, to the next or previous multiple of the default
// interval, a left jump never below the last stop. None when the interval is needed and not
// positive.
std::optional<int32_t> JumpIndentTarget(int32_t e, std::span<const int32_t> stops, int32_t interval, bool left);

}  // namespace vlk
