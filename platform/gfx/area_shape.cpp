#include "platform/gfx/area_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat::gfx {

namespace {

__extension__ using WideProduct = __int128;

WideProduct Cross(Point origin, Point a, Point b) {
    const int64_t ax = int64_t{a.x} - origin.x, ay = int64_t{a.y} - origin.y;
    const int64_t bx = int64_t{b.x} - origin.x, by = int64_t{b.y} - origin.y;
    return WideProduct{ax} * by - WideProduct{ay} * bx;
}

bool HasArea(std::span<const Point> points) {
    const Point first = points.front();
    const auto other = std::find_if(points.begin(), points.end(), [&](Point p) { return p != first; });
    if (other == points.end()) return false;
    return std::any_of(points.begin(), points.end(), [&](Point p) { return Cross(first, *other, p) != 0; });
}

int32_t HeldEdge(double v) {
    return static_cast<int32_t>(std::clamp(v, double{std::numeric_limits<int32_t>::min()},
                                           double{std::numeric_limits<int32_t>::max()}));
}

// The rectangle from floor(left, top) to ceil(right, bottom); nullopt when it has no area.
std::optional<Rect> OuterRect(double left, double top, double right, double bottom) {
    const Rect rect{HeldEdge(std::floor(left)), HeldEdge(std::floor(top)), HeldEdge(std::ceil(right)),
                    HeldEdge(std::ceil(bottom))};
    if (rect.IsEmpty()) return std::nullopt;
    return rect;
}

}  // namespace

std::optional<AreaShape> AreaShape::MakeRectangle(const Rect& rect) {
    if (rect.IsEmpty()) return std::nullopt;
    AreaShape shape(Kind::kRectangles);
    shape.region_ = Region(rect);
    return shape;
}

std::optional<AreaShape> AreaShape::MakePolygon(std::span<const Point> points) {
    if (points.size() < 3 || points.size() > kMaxPolygonPoints || !HasArea(points)) return std::nullopt;
    AreaShape shape(Kind::kPolygon);
    shape.points_.assign(points.begin(), points.end());
    return shape;
}

std::optional<AreaShape> AreaShape::MakeEllipse(Point centre, int32_t radiusX, int32_t radiusY) {
    if (radiusX <= 0 || radiusY <= 0) return std::nullopt;
    AreaShape shape(Kind::kEllipse);
    shape.centre_ = centre;
    shape.radiusX_ = radiusX;
    shape.radiusY_ = radiusY;
    return shape;
}

bool AreaShape::Contains(Point p) const {
    switch (kind_) {
    case Kind::kRectangles:
        return region_.Contains(p);
    case Kind::kPolygon: {
        // Even-odd rule: count the edges crossed by the ray from p to the right.
        bool inside = false;
        Point a = points_.back();
        for (const Point b : points_) {
            if ((a.y > p.y) != (b.y > p.y)) {
                // For an edge running down, side > 0 puts p before the crossing; the sign turns with the edge.
                const WideProduct side = Cross(a, b, p);
                if (b.y > a.y ? side > 0 : side < 0) inside = !inside;
            }
            a = b;
        }
        return inside;
    }
    case Kind::kEllipse: {
        const int64_t dx = int64_t{p.x} - centre_.x, dy = int64_t{p.y} - centre_.y;
        if (dx < -radiusX_ || dx > radiusX_ || dy < -radiusY_ || dy > radiusY_) return false;
        const WideProduct rx2 = WideProduct{radiusX_} * radiusX_, ry2 = WideProduct{radiusY_} * radiusY_;
        return WideProduct{dx} * dx * ry2 + WideProduct{dy} * dy * rx2 <= rx2 * ry2;
    }
    }
    return false;
}

std::optional<Rect> AreaShape::CoverInBand(const Rect& band, const Rect& clip) const {
    if (band.IsEmpty()) return std::nullopt;
    std::optional<Rect> cover;
    switch (kind_) {
    case Kind::kRectangles: {
        Region part = region_;
        part.IntersectWith(band);
        if (!part.IsEmpty()) cover = part.Bounds();
        break;
    }
    case Kind::kPolygon:
        cover = PolygonCover(band);
        break;
    case Kind::kEllipse:
        cover = EllipseCover(band);
        break;
    }
    if (!cover) return std::nullopt;
    const Rect cut = cover->Intersect(band).Intersect(clip);
    if (cut.IsEmpty()) return std::nullopt;
    return cut;
}

// The bounds of the polygon's part of the band are those of its edges cut to the band: the part
// is bounded, so its outline within the band is made of edge pieces and pieces of the band's
// own edges, and the latter end on edge pieces.
std::optional<Rect> AreaShape::PolygonCover(const Rect& band) const {
    const double top = band.top, bottom = band.bottom;
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    const auto take = [&](double x, double y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    Point a = points_.back();
    for (const Point b : points_) {
        const double ay = a.y, by = b.y;
        const double low = std::max(std::min(ay, by), top), high = std::min(std::max(ay, by), bottom);
        if (low <= high) {
            if (ay == by) {
                take(a.x, ay);
                take(b.x, by);
            } else {
                const double slope = (static_cast<double>(b.x) - a.x) / (by - ay);
                take(a.x + (low - ay) * slope, low);
                take(a.x + (high - ay) * slope, high);
            }
        }
        a = b;
    }
    if (minX > maxX) return std::nullopt;
    return OuterRect(minX, minY, maxX, maxY);
}

std::optional<Rect> AreaShape::EllipseCover(const Rect& band) const {
    const double cy = centre_.y, ry = radiusY_;
    const double low = std::max(static_cast<double>(band.top), cy - ry), high = std::min(static_cast<double>(band.bottom), cy + ry);
    if (low >= high) return std::nullopt;
    // The ellipse is widest at the row of the band nearest its centre.
    const double nearest = cy < low ? low - cy : (cy > high ? cy - high : 0.0);
    const double ratio = nearest / ry;
    const double halfWidth = radiusX_ * std::sqrt(std::max(0.0, 1.0 - ratio * ratio));
    return OuterRect(centre_.x - halfWidth, low, centre_.x + halfWidth, high);
}

}  // namespace plat::gfx
