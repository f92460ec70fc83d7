/*
 * Turns region descriptions into checked shapes and finds the one a point falls in. Set builds the
 * new list aside and moves it in only when each region has passed, so the index HitTest returns is
 * the region's place in the list last accepted.
 */
#include "platform/gfx/click_map.h"

#include <new>
#include <optional>

namespace plat::gfx {

namespace {

std::optional<AreaShape> ShapeOfRegion(const ClickRegion& region) {
    switch (region.kind) {
    case ClickRegion::Kind::kRectangle:
        return AreaShape::MakeRectangle(region.rect);
    case ClickRegion::Kind::kEllipse:
        return AreaShape::MakeEllipse(region.centre, region.radiusX, region.radiusY);
    case ClickRegion::Kind::kPolygon:
        return AreaShape::MakePolygon(region.points);
    }
    // Reached when kind holds a number outside the enumerators; Set then refuses the map.
    return std::nullopt;
}

}  // namespace

int32_t ClickMap::Set(std::span<const ClickRegion> regions) {
    if (regions.size() > kMaxRegions) return 0;
    try {
        std::vector<AreaShape> shapes;
        shapes.reserve(regions.size());
        for (const ClickRegion& region : regions) {
            std::optional<AreaShape> shape = ShapeOfRegion(region);
            if (!shape) return 0;
            shapes.push_back(std::move(*shape));
        }
        // Nothing after this can fail.
        shapes_ = std::move(shapes);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t ClickMap::HitTest(Point p) const {
    for (size_t i = shapes_.size(); i-- > 0;) {
        if (shapes_[i].Contains(p)) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace plat::gfx
