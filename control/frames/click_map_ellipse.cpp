#include "control/frames/click_map_ellipse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vlk {

namespace {

// The figure library's positions: document units x 2/5, shifted by its origin.
constexpr int64_t kEllipseLibraryOrigin = 16384;
// Angles in 1/64 degree: 12 steps of 30 degrees.
constexpr int32_t kEllipseAngleStep = 1920;
constexpr double kEllipseUnitsPerDegree = 64.0;

int64_t EllipseToLibrary(int64_t value) { return value * 2 / 5 - kEllipseLibraryOrigin; }
int32_t EllipseFromLibrary(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>((value + kEllipseLibraryOrigin) * 5 / 2, INT32_MIN, INT32_MAX));
}
double EllipseRadians(double units) { return units / kEllipseUnitsPerDegree * std::numbers::pi / 180.0; }

}  // namespace

int32_t EllipseRegionPoints(plat::gfx::Point centre, int32_t radiusX, int32_t radiusY, uint16_t rotation,
                            std::array<plat::gfx::Point, kEllipseRegionPoints>& points) {
    if (radiusX <= 0 || radiusY <= 0) return 0;
    const auto cx = static_cast<double>(EllipseToLibrary(centre.x));
    const auto cy = static_cast<double>(EllipseToLibrary(centre.y));
    const auto rx = static_cast<double>(int64_t{radiusX} * 2 / 5);
    const auto ry = static_cast<double>(int64_t{radiusY} * 2 / 5);
    const double turn = EllipseRadians(rotation);
    for (size_t i = 0; i < points.size(); ++i) {
        const double angle = EllipseRadians(static_cast<double>(i) * kEllipseAngleStep);
        const double ex = rx * std::cos(angle);
        const double ey = ry * std::sin(angle);
        const auto px = static_cast<int64_t>(std::lround(cx + ex * std::cos(turn) - ey * std::sin(turn)));
        const auto py = static_cast<int64_t>(std::lround(cy + ex * std::sin(turn) + ey * std::cos(turn)));
        points[i] = {EllipseFromLibrary(px), EllipseFromLibrary(py)};
    }
    return 1;
}

}  // namespace vlk
