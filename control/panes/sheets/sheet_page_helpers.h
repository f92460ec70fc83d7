#pragma once
// Rectangle and scroll arithmetic the sheets share: the union of areas, how far to scroll to
// show a rectangle, and where a scroll target must stop.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

// The smallest rectangle holding both; an empty one (normalised first) adds nothing.
plat::gfx::Rect UniteRects(const plat::gfx::Rect& a, const plat::gfx::Rect& b);

// The scroll distance along one axis that brings [start, end) into [clientStart, clientEnd):
// 0 when it is inside; when it fits but sticks out at the start, minus the distance in whole
// steps plus one step; at the end, the overhang in whole steps plus one step; when it does not
// fit, the distance of its start from the client start. A step below 1 counts as 1.
int32_t ScrollToShowOnAxis(int32_t start, int32_t end, int32_t clientStart, int32_t clientEnd, int32_t step);

// A scroll target limited to 0 and to the extent less the client size (never below 0).
int32_t ClampScrollOnAxis(int32_t target, int64_t extent, int64_t client);

}  // namespace vlk
