/*
 * Computes clip rectangles by intersection, and enlarged ones with saturated edges.
 */
#include "control/view/objects/unit_clips.h"

#include "control/view/units/view_unit.h"
#include "platform/util/saturate.h"

namespace vlk {

plat::gfx::Rect ClipToAncestors(const CAVUnit& unit, const plat::gfx::Rect& rect) {
    plat::gfx::Rect clipped = rect;
    // Starts at the parent, so the unit's own rectangle does not cut the result; a caller wanting
    // that passes it as `rect`.
    for (const CAVUnit* ancestor = unit.Parent(); ancestor != nullptr; ancestor = ancestor->Parent()) {
        clipped = clipped.Intersect(ancestor->Rect());
    }
    return clipped;
}

plat::gfx::Rect ClipToPaint(const CViewDrawContext& context, const plat::gfx::Rect& rect) {
    return context.paperRect != nullptr ? rect.Intersect(*context.paperRect) : rect;
}

plat::gfx::Rect Grown(const plat::gfx::Rect& rect, int32_t by) {
    // Widened to 64 bits before the sum, so an edge near the limit cannot wrap.
    return {plat::SaturateInt32(int64_t{rect.left} - by), plat::SaturateInt32(int64_t{rect.top} - by),
            plat::SaturateInt32(int64_t{rect.right} + by), plat::SaturateInt32(int64_t{rect.bottom} + by)};
}

}  // namespace vlk
