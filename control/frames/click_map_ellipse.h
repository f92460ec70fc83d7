#pragma once
// An ellipse region of a clickable map as the polygon of 12 points that the figure library
// gives for the ellipse at every 30 degrees, converted between document units and the library's
// positions (document units x 2/5 - 16384).

#include <array>
#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

inline constexpr size_t kEllipseRegionPoints = 12;

// The points of the ellipse with its centre, radii and rotation (1/64 degree), in document
// units; 0 when the points cannot be computed.
[[nodiscard]] int32_t EllipseRegionPoints(plat::gfx::Point centre, int32_t radiusX, int32_t radiusY, uint16_t rotation,
                                          std::array<plat::gfx::Point, kEllipseRegionPoints>& points);

}  // namespace vlk
