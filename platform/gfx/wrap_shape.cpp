/*
 * Builds the areas that text wraps around and answers which part of a line band, or whether a
 * point, falls in them. CreateDodgeHandle checks the descriptor, lets ShapeOfMode choose the
 * geometry and puts a heap object in the caller's slot, which owns it until DeleteDodgeHandle. The
 * bounding rectangle is kept beside the area and applied at each query rather than cut in when the
 * shape is built.
 */
#include "platform/gfx/wrap_shape.h"

#include <algorithm>
#include <limits>
#include <new>
#include <span>

namespace plat::gfx {

namespace {

constexpr int32_t kBoxMode = 0;
constexpr int32_t kOutlineMode = 1;
constexpr int32_t kBackgroundMode = 2;

// Adds in 64 bits and holds the result at the int32_t limits: 2147483647 + 10 gives 2147483647
// instead of overflowing.
int32_t HeldSum(int64_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

bool IsComplete(const WrapShapeDescriptor& d) {
    return d.format == WrapShapeDescriptor::kFormat && d.version == WrapShapeDescriptor::kVersion &&
           d.rects != nullptr && d.border != nullptr && d.outline != nullptr && d.background != nullptr;
}

// The outline polygon moved to the frame's corner.
std::optional<AreaShape> OutlinePolygon(const DecorationOutline& outline, const Rect& frame) {
    // The count is checked before the copy because both arrays hold kMaxOutlinePoints points.
    if (outline.pointsInUse < 0 || outline.pointsInUse > DecorationOutline::kMaxOutlinePoints) return std::nullopt;
    Point placed[DecorationOutline::kMaxOutlinePoints];
    const auto count = static_cast<size_t>(outline.pointsInUse);
    for (size_t i = 0; i < count; ++i) {
        placed[i] = {HeldSum(outline.points[i].x, frame.left), HeldSum(outline.points[i].y, frame.top)};
    }
    return AreaShape::MakePolygon(std::span<const Point>(placed, count));
}

std::optional<AreaShape> ShapeOfMode(const WrapShapeDescriptor& d, int32_t mode) {
    const Rect& frame = d.rects->frame;
    switch (mode) {
    case kBoxMode:
        return AreaShape::MakeRectangle(frame);
    case kOutlineMode:
        if (d.outline->kind == DecorationOutline::kPolygon) return OutlinePolygon(*d.outline, frame);
        return AreaShape::MakeRectangle(frame);
    case kBackgroundMode:
        if (d.border->backgroundPresent == 0) return std::nullopt;
        return AreaShape::MakeRectangle(frame);
    default:
        return std::nullopt;
    }
}

}  // namespace

int32_t CreateDodgeHandle(WrapShape*& slot, const WrapShapeDescriptor& descriptor, int32_t mode) {
    if (slot != nullptr || !IsComplete(descriptor) || descriptor.rects->frame.IsEmpty() ||
        descriptor.rects->bounds.IsEmpty()) {
        return 0;
    }
    try {
        std::optional<AreaShape> area = ShapeOfMode(descriptor, mode);
        if (!area) return 0;
        // The slot is assigned once the object is complete, so a failed allocation leaves it null.
        slot = new WrapShape{std::move(*area), descriptor.rects->bounds};
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t DeleteDodgeHandle(WrapShape*& slot) {
    if (slot == nullptr) return 0;
    delete slot;
    slot = nullptr;
    return 1;
}

int32_t GetOuttoWkzr(const WrapShape* shape, const Rect& band, uint32_t flags, Rect& out) {
    if (shape == nullptr) return 0;
    const std::optional<Rect> cover = shape->area.CoverInBand(band, shape->bounds);
    if (!cover) return 0;
    out = *cover;
    // The flags widen a cover already found, so a band the shape misses still gives 0. With a band
    // of 0 to 500 and a cover of 100 to 200 across, kWrapToBandLeft gives 0 to 200.
    if ((flags & kWrapBandHeight) != 0) {
        out.top = band.top;
        out.bottom = band.bottom;
    }
    if ((flags & kWrapToBandLeft) != 0) out.left = band.left;
    if ((flags & kWrapToBandRight) != 0) out.right = band.right;
    return 1;
}

bool WrapShapeContains(const WrapShape* shape, Point p) {
    if (shape == nullptr) return false;
    const Rect& b = shape->bounds;
    // The right and bottom edges are outside: bounds from 10 to 20 hold 19 but not 20.
    return p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom && shape->area.Contains(p);
}

}  // namespace plat::gfx
