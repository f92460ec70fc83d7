#pragma once
// Small helpers the decorations and the mark collectors share: sums held within 32 bits, the
// line context's conversion to device coordinates, and the copy mode they draw under.

#include <algorithm>
#include <cstdint>

#include "control/view/canvas/rir_attributes.h"
#include "control/view/decorations/keisen_line_context.h"
#include "control/view/decorations/line_draw_context.h"

namespace vlk {

// Run rectangles grow only when the base character size reaches this, or the item is lower.
inline constexpr int32_t kThickenSize = 1763;

// The copy mode with a transparent background that decorations and marks draw under.
inline constexpr CRirMode kCopyTransparent{plat::gfx::kRopCopy, 1, 0, 0xFFFFFF};

// The option word of the text the decorations and marks draw.
inline constexpr uint32_t kDecoTextOption = 0x80000000u;
// Text alignments: the bottom of the glyphs at the point; base line; top.
inline constexpr uint32_t kAlignBottom = 8;
inline constexpr uint32_t kAlignBaseLine = 24;
inline constexpr uint32_t kAlignTop = 128;

// a + b held within 32 bits.
constexpr int32_t ClampedSum(int64_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// The smallest rectangle holding both.
constexpr plat::gfx::Rect UnionRect(const plat::gfx::Rect& a, const plat::gfx::Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// A line point in device coordinates (the line context's op 0); unchanged without a context.
inline plat::gfx::Point ToDevice(const CLineDrawContext& context, plat::gfx::Point p) {
    return context.lineContext ? context.lineContext->ToDevice(p, 0) : p;
}

}  // namespace vlk
