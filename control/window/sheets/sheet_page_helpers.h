#pragma once
// Rectangle and scroll arithmetic of the sheets: widening a rectangle, how far to scroll to
// show one, and where a scroll target must stop.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

// The rectangle with each side moved outwards by its amount (inwards for a negative one), each
// edge held within 32 bits.
plat::gfx::Rect WidenRect(const plat::gfx::Rect& rect, int32_t left, int32_t top, int32_t right, int32_t bottom);
inline plat::gfx::Rect WidenRect(const plat::gfx::Rect& rect, int32_t by) { return WidenRect(rect, by, by, by, by); }

// The scroll distance along one axis that brings [start, end) into [clientStart, clientEnd):
// 0 when it is inside; when it fits but sticks out at the start, minus the distance in whole
// steps plus one step; at the end, the overhang in whole steps plus one step; when it does not
// fit, the distance of its start from the client start. A step below 1 counts as 1.
int32_t ScrollToShowOnAxis(int32_t start, int32_t end, int32_t clientStart, int32_t clientEnd, int32_t step);

// A scroll target limited to 0 and to the extent less the client size (never below 0).
int32_t ClampScrollOnAxis(int32_t target, int64_t extent, int64_t client);

}  // namespace vlk
