#pragma once
// The regions of a clickable map: rectangles, ellipses and polygons in a given order, where a
// point that lies in several regions hits the one that comes later.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/area_shape.h"
#include "platform/gfx/geometry.h"

namespace plat::gfx {

// One region as the map describes it.
struct ClickRegion {
    enum class Kind : int32_t { kRectangle, kEllipse, kPolygon };

    Kind kind = Kind::kRectangle;
    Rect rect;                 // kRectangle: its edges (right and bottom excluded)
    Point centre;              // kEllipse
    int32_t radiusX = 0;       // kEllipse
    int32_t radiusY = 0;       // kEllipse
    std::span<const Point> points;  // kPolygon, closed from the last point to the first
};

class ClickMap {
public:
    // The most regions a map may hold: bounds the work of a hit test on untrusted maps.
    static constexpr size_t kMaxRegions = 32767;

    // Replaces the map by regions, each checked first: 0, and the map left as it was, when any
    // region is not a shape with area (an empty rectangle, a radius not above 0, a polygon of
    // fewer than 3 points or too many, or on one line), there are more than kMaxRegions or memory
    // runs out; 1 otherwise.
    [[nodiscard]] int32_t Set(std::span<const ClickRegion> regions);

    size_t Count() const { return shapes_.size(); }
    // The index of the last region that holds p; -1 when none does.
    int32_t HitTest(Point p) const;

private:
    std::vector<AreaShape> shapes_;
};

}  // namespace plat::gfx
