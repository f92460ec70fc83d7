#pragma once
// The rectangles the frame and object units clip their drawing to: their ancestors' rectangles
// and the area of the paint.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CAVUnit;
struct CViewDrawContext;

// The rectangle cut to the rectangle of the unit's parent and of every further ancestor.
plat::gfx::Rect ClipToAncestors(const CAVUnit& unit, const plat::gfx::Rect& rect);
// The rectangle cut to the area of the paint, when the paint has one.
plat::gfx::Rect ClipToPaint(const CViewDrawContext& context, const plat::gfx::Rect& rect);
// The rectangle grown by `by` on every side, each edge held within 32 bits.
plat::gfx::Rect Grown(const plat::gfx::Rect& rect, int32_t by);

}  // namespace vlk
