#pragma once
// Walks over the layout boxes a sheet shows, and what they answer: whether boxes of some kinds
// lie in an area, the ruled-line objects drawn again coloured or uncoloured, and the repaint of
// the ring around a moved frame.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CVireonControl;

// Box-kind bits of HasObjectsOfKinds: figures (kind 12), frames (kind 11), ruled-line objects
// (kind 8).
inline constexpr int32_t kObjectKindFigure = 0x1;
inline constexpr int32_t kObjectKindFrame = 0x2;
inline constexpr int32_t kObjectKindRuledLine = 0x4;

// The ring repainted around a moved frame, in device points: the outer and the inner edge.
struct FrameRing {
    plat::gfx::Rect outer;
    plat::gfx::Rect inner;
};

// Makes a ring at least 4 points thick at the top (both top edges move out by half the
// shortfall, rounded up, the inner one by one point more), then widens it by 2 points on each
// side (outer out, inner in).
FrameRing WidenFrameRing(const FrameRing& ring);

// Repaints at once, on the active sheet of the control's active tile, the ring between the
// rectangle of the frame's box shrunk and grown by 32 document units (each part of a split
// frame moved by `offset`). Nothing without an active print-image sheet or when the frame has
// no box on the visible papers.
void InvalidateFrameInSheets(CVireonControl* control, int32_t frame, plat::gfx::Point offset);

}  // namespace vlk
