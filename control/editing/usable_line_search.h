#pragma once
// The search for the nearest line the caret may stand on. Each line has a status toward the
// caret's line: 1 usable, 0 not shown (passed over), -1 refused (skipped, or the movement rule
// forbids the way to it).

#include <cstdint>
#include <functional>

namespace vlk {

using LineStatusFn = std::function<int32_t(int32_t line)>;
// Whether a line exists, laying it out first when it lies past the laid-out part.
using LineExistsFn = std::function<bool(int32_t line)>;

// Going back first: from n down, the first usable line; when none, from n up: lines not shown
// are passed over, a usable line answers, a refused one answers from. Forward first: from n up
// (not shown passed over, usable answers, refused stops), then from n down the first usable
// line; 0 when none. The walk back starts at min(n, lastLine), lastLine being the last line
// known to exist; the walk up goes on while exists answers, so that lines are laid out only as
// far as it reaches.
int32_t FindUsableLine(int32_t from, int32_t n, bool forwardFirst, int32_t lastLine, const LineExistsFn& exists,
                       const LineStatusFn& status);

}  // namespace vlk
