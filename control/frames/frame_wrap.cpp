/*
 * Rectangle arithmetic for the wrap queries, without any state: shifted and turned edges are held
 * to the 32-bit range instead of wrapping round, and the two rotations undo each other unless an
 * edge was held.
 */
#include "control/frames/frame_wrap.h"

#include <algorithm>
#include <limits>

namespace vlk {

int32_t HeldSum(int64_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool IntersectFrameRects(const FrameRect& a, const FrameRect& b, FrameRect& out) {
    out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Rectangles that merely share an edge do not overlap.
    if (out.left < out.right && out.top < out.bottom) return true;
    out = {a.left, a.top, a.left, a.top};
    return false;
}

FrameRect ShiftFrameRect(const FrameRect& rect, int32_t dx, int32_t dy) {
    return {HeldSum(rect.left, dx), HeldSum(rect.top, dy), HeldSum(rect.right, dx), HeldSum(rect.bottom, dy)};
}

// With a height of 100, {10, 20, 30, 40} becomes {20, 70, 40, 90}, and RotateOutOfFrame turns it
// back.
FrameRect RotateIntoFrame(const FrameRect& rect, int32_t frameHeight) {
    return {rect.top, HeldSum(frameHeight, -int64_t{rect.right}), rect.bottom,
            HeldSum(frameHeight, -int64_t{rect.left})};
}

FrameRect RotateOutOfFrame(const FrameRect& rect, int32_t frameHeight) {
    return {HeldSum(frameHeight, -int64_t{rect.bottom}), rect.left, HeldSum(frameHeight, -int64_t{rect.top}),
            rect.right};
}

}  // namespace vlk
