#pragma once
// The wrap-shape library: shapes built from a box decoration, around which text wraps.
//
// A shape is made once per kind with CreateDodgeHandle and released with DeleteDodgeHandle;
// GetOuttoWkzr reports the part of a line band that it covers. The mode chooses the shape:
//   0  the box: the frame rectangle;
//   1  the wrap outline: the outline polygon (outline kind 2, its points in use taken relative to
//      the frame's top left corner), or the frame rectangle for any other outline kind;
//   2  the background: the frame rectangle when the decoration has a background, else no shape.
// Every shape is cut to the bounding rectangle of the descriptor. A shape is not built (the
// entry answers 0) for an unknown mode, a frame rectangle without area, a polygon of fewer than
// 3 points in use, more than kMaxOutlinePoints or no area, or a descriptor of another format.

#include <cstdint>

#include "platform/gfx/area_shape.h"
#include "platform/gfx/geometry.h"

namespace plat::gfx {

// The parts of a box decoration that the shapes read.
struct DecorationBorder {
    uint16_t backgroundPresent = 0;  // non-zero when the decoration paints a background
};

struct DecorationOutline {
    static constexpr int32_t kPolygon = 2;
    static constexpr int32_t kMaxOutlinePoints = 104;

    int32_t kind = 0;
    int32_t pointsInUse = 0;
    Point points[kMaxOutlinePoints] = {};
};

struct DecorationBackground {
    uint16_t leadingWord = 0;
    uint8_t data[240] = {};  // kept as stored; a shape does not depend on the background's look
};

// The rectangles a shape is built on: the frame rectangle, then the rectangle the shape is cut
// to (callers pass the frame rectangle again to keep the whole shape).
struct WrapRectBlock {
    Rect frame;
    Rect bounds;
};

struct WrapShapeDescriptor {
    static constexpr uint16_t kFormat = 2;
    static constexpr uint16_t kVersion = 10;

    uintptr_t graphics = 0;  // the caller's graphics handle, passed through: shapes need no device
    uint16_t format = kFormat;
    uint16_t version = kVersion;
    const WrapRectBlock* rects = nullptr;
    const DecorationBorder* border = nullptr;
    const DecorationOutline* outline = nullptr;
    const DecorationBackground* background = nullptr;
};

// A built shape; callers hold it only through the handle the entries give out.
struct WrapShape {
    AreaShape area;
    Rect bounds;
};

// Flags of GetOuttoWkzr. With none the answer is the smallest rectangle holding the covered part.
inline constexpr uint32_t kWrapBandHeight = 0x2;       // the answer spans the band's full height
inline constexpr uint32_t kWrapToBandLeft = 0x10000;   // the answer reaches the band's left edge
inline constexpr uint32_t kWrapToBandRight = 0x20000;  // the answer reaches the band's right edge

// Builds the shape of mode from descriptor into slot; 1 when built. A slot that already holds a
// shape is left as it is and gives 0: the caller keeps one shape per slot.
[[nodiscard]] int32_t CreateDodgeHandle(WrapShape*& slot, const WrapShapeDescriptor& descriptor, int32_t mode);

// Releases the shape in slot and clears the slot; 0 when the slot was empty.
int32_t DeleteDodgeHandle(WrapShape*& slot);

// The part of band that shape covers, shaped by flags, in out; 0 (out untouched) when the shape
// covers nothing of the band or there is no shape.
[[nodiscard]] int32_t GetOuttoWkzr(const WrapShape* shape, const Rect& band, uint32_t flags, Rect& out);

// Whether p lies in the shape; false without a shape.
bool WrapShapeContains(const WrapShape* shape, Point p);

}  // namespace plat::gfx
