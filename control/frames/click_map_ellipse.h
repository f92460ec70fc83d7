#pragma once
// An ellipse region of a clickable map as the polygon of 12 points that the figure library
// gives for the ellipse at every 30 degrees, converted between document units and the library's
// positions (document units x 2/5 - 16384).

#include <array>
#include <cstdint>

#include "platform/gfx/geometry.h"
#include "platform/modules/module_table.h"

namespace vlk {

// The figure library's positions: document units x 2/5, shifted by its origin; sizes
// document units x 2/5. Values beyond 32 bits are held at the bounds.
inline constexpr int64_t kFigureLibraryOrigin = 16384;
// A whole turn in the library's angles (1/64 degree).
inline constexpr int32_t kFigureFullTurn = 23040;
int32_t DocToFigureLibrary(int64_t value);
int32_t FigureLibraryToDoc(int64_t value);

// A figure-library thread for the length of one call (the library registered first); Get() is
// 0 when none could be made.
class CFigureLibraryThread {
public:
    CFigureLibraryThread();
    ~CFigureLibraryThread();
    CFigureLibraryThread(const CFigureLibraryThread&) = delete;
    CFigureLibraryThread& operator=(const CFigureLibraryThread&) = delete;

    plat::ModuleWord Get() const { return thread_; }

private:
    plat::ModuleWord thread_ = 0;
};

inline constexpr size_t kEllipseRegionPoints = 12;

// The points of the ellipse with its centre, radii and rotation (1/64 degree), in document
// units, asked of the figure library on a thread of its own made for the call; 0 when a radius
// is not above 0 or the library fails.
[[nodiscard]] int32_t EllipseRegionPoints(plat::gfx::Point centre, int32_t radiusX, int32_t radiusY, uint16_t rotation,
                                          std::array<plat::gfx::Point, kEllipseRegionPoints>& points);

}  // namespace vlk
