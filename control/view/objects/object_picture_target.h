#pragma once
// Where an embedded object's picture is drawn for its frame: the frame's rectangle moved by the
// item's stored offset and sized by its stored extent (a picture larger than its frame is cut to
// it). An edge that the extent leaves within one unit of the frame's edge is the frame's edge:
// such a difference is the rounding of a rescaled extent, and left alone it puts the picture's
// right or bottom border line just outside the frame's clip.

#include "platform/gfx/geometry.h"

namespace vlk {

plat::gfx::Rect ObjectPictureTarget(const plat::gfx::Rect& frame, plat::gfx::Size extent, plat::gfx::Point offset);

}  // namespace vlk
