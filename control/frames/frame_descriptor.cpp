/*
 * Converts a descriptor's offsets and size to and from edge rectangles and automation values.
 */
#include "control/frames/frame_descriptor.h"

#include <cmath>
#include <cstdint>

#include "control/frames/frame_wrap.h"

namespace vlk {

namespace {

// value × 100, truncated and held to 32 bits; not-a-number gives 0.
int32_t FromAutomation(double value) {
    // Must come first: not-a-number fails both range tests below, and casting it to an integer is
    // undefined. Otherwise 12.345 gives 1234 and -0.019 gives -1.
    if (std::isnan(value)) return 0;
    const double scaled = std::trunc(value * 100.0);
    if (scaled <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    if (scaled >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(scaled);
}

}  // namespace

FrameRect CFrameDescriptor::GetRect() const { return {HOffset, VOffset, HeldSum(HOffset, Width), HeldSum(VOffset, Height)}; }

void CFrameDescriptor::SetFromRect(const FrameRect& rect) {
    HOffset = rect.left;
    VOffset = rect.top;
    // Widened before the negation, since the negative of INT32_MIN does not fit 32 bits.
    Width = HeldSum(rect.right, -int64_t{rect.left});
    Height = HeldSum(rect.bottom, -int64_t{rect.top});
}

void CFrameDescriptor::SetFromAutomation(double left, double top, double width, double height) {
    HOffset = FromAutomation(left);
    VOffset = FromAutomation(top);
    Width = FromAutomation(width);
    Height = FromAutomation(height);
}

}  // namespace vlk
