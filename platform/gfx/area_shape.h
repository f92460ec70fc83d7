#pragma once
// A closed area of the plane for wrap shapes and clickable maps: a union of rectangles (a pixman
// region), a polygon under the even-odd rule, or an ellipse. It answers whether a point lies in
// it and which part of a horizontal band it covers. Coordinates are 32-bit; every product is
// taken in 128 bits or floating point, so no coordinate can overflow or divide by zero.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/region.h"

namespace plat::gfx {

class AreaShape {
public:
    // The most points a polygon may have: bounds the work of every test on untrusted points.
    static constexpr size_t kMaxPolygonPoints = 4096;

    // A rectangle; nullopt when it is empty or inverted.
    [[nodiscard]] static std::optional<AreaShape> MakeRectangle(const Rect& rect);
    // A polygon (closed from its last point to its first); nullopt with fewer than 3 points, more
    // than kMaxPolygonPoints, or when all of them lie on one line (it has no area).
    [[nodiscard]] static std::optional<AreaShape> MakePolygon(std::span<const Point> points);
    // The ellipse of the given centre and radii; nullopt unless both radii are positive.
    [[nodiscard]] static std::optional<AreaShape> MakeEllipse(Point centre, int32_t radiusX, int32_t radiusY);

    bool Contains(Point p) const;
    // The smallest rectangle holding the part of the shape inside band, cut to clip; nullopt when
    // that part has no area.
    std::optional<Rect> CoverInBand(const Rect& band, const Rect& clip) const;

private:
    enum class Kind { kRectangles, kPolygon, kEllipse };
    explicit AreaShape(Kind kind) : kind_(kind) {}

    std::optional<Rect> PolygonCover(const Rect& band) const;
    std::optional<Rect> EllipseCover(const Rect& band) const;

    Kind kind_;
    Region region_;               // kRectangles
    std::vector<Point> points_;   // kPolygon
    Point centre_;                // kEllipse
    int32_t radiusX_ = 0;
    int32_t radiusY_ = 0;
};

}  // namespace plat::gfx
