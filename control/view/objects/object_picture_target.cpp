#include "control/view/objects/object_picture_target.h"

#include <cstdint>
#include <cstdlib>

#include "platform/util/saturate.h"

namespace vlk {
namespace {

// The edge, or the frame's edge when it lies within one unit of it.
int32_t Snapped(int32_t edge, int32_t frameEdge) {
    return std::llabs(int64_t{edge} - frameEdge) <= 1 ? frameEdge : edge;
}

}  // namespace

plat::gfx::Rect ObjectPictureTarget(const plat::gfx::Rect& frame, plat::gfx::Size extent, plat::gfx::Point offset) {
    if (extent.width <= 0 || extent.height <= 0) return frame;
    // The stored values come from the file: held within 32 bits.
    const int32_t left = plat::SaturateInt32(int64_t{frame.left} - offset.x);
    const int32_t top = plat::SaturateInt32(int64_t{frame.top} - offset.y);
    plat::gfx::Rect target{Snapped(left, frame.left), Snapped(top, frame.top), 0, 0};
    target.right = Snapped(plat::SaturateInt32(int64_t{left} + extent.width), frame.right);
    target.bottom = Snapped(plat::SaturateInt32(int64_t{top} + extent.height), frame.bottom);
    return target;
}

}  // namespace vlk
