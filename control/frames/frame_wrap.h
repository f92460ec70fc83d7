#pragma once
// The wrap region of a frame, the region that text flows around: its wrap outline (a shape the
// ruled-line library keeps) and the rectangle arithmetic of the wrap queries.

#include <cstdint>

#include "control/frames/frame_outer_rect.h"

namespace vlk {

// A frame's wrap outline: the ruled-line library's three parts of the shape (its own data,
// passed through unread) and the rectangle that bounds the shape.
struct FrameWrapOutline {
    plat::ModuleWord Parts[3] = {};
    FrameRect Bounds;
};

// What GetOutline reports: the outline's parts and the outline kind.
struct FrameOutlineInfo {
    static constexpr int32_t kWrapOutline = 2;

    plat::ModuleWord Parts[3] = {};
    int32_t Kind = 0;
};

// a + b held to 32 bits: frame rectangles come from stored data.
int32_t HeldSum(int64_t a, int64_t b);

// The common part of a and b in out; false (out empty at a's corner) when they do not overlap.
bool IntersectFrameRects(const FrameRect& a, const FrameRect& b, FrameRect& out);

// A rectangle moved by (dx, dy).
FrameRect ShiftFrameRect(const FrameRect& rect, int32_t dx, int32_t dy);

// Vertical text measures across the frame: the rectangle turned a quarter so that its lines run
// down a frame of the given height, and back.
FrameRect RotateIntoFrame(const FrameRect& rect, int32_t frameHeight);
FrameRect RotateOutOfFrame(const FrameRect& rect, int32_t frameHeight);

}  // namespace vlk
