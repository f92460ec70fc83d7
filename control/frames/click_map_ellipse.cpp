/*
 * Samples an ellipse through the figure library and gives it back as twelve points in document
 * units. Centre and radii are scaled to the library's units, a library thread is made for the
 * call, and each computed point is converted back. The points reach the caller only when all
 * twelve succeeded.
 */
#include "control/frames/click_map_ellipse.h"

#include <algorithm>

#include "control/core/runtime/runtime_library_entries.h"
#include "platform/modules/figures/figure_library.h"

namespace vlk {

namespace {

// 12 steps of 30 degrees.
constexpr int32_t kEllipseAngleStep = kFigureFullTurn / 12;

int32_t EllipseHeld32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

// Multiplying before dividing keeps the precision, and the division drops the fraction: 1000 gives
// 400 - 16384 = -15984 and comes back as 1000, while 1003 comes back as 1002.
int32_t DocToFigureLibrary(int64_t value) { return EllipseHeld32(value * 2 / 5 - kFigureLibraryOrigin); }
int32_t FigureLibraryToDoc(int64_t value) { return EllipseHeld32((value + kFigureLibraryOrigin) * 5 / 2); }

CFigureLibraryThread::CFigureLibraryThread() {
    // Registration fails only when another module took the name; the calls then fail.
    static_cast<void>(plat::EnsureFigureLibrariesRegistered(plat::TheModuleTable()));
    thread_ = rtlib::VOV_createThread();
}

CFigureLibraryThread::~CFigureLibraryThread() {
    if (thread_ != 0) static_cast<void>(rtlib::VOV_deleteThread(thread_));
}

int32_t EllipseRegionPoints(plat::gfx::Point centre, int32_t radiusX, int32_t radiusY, uint16_t rotation,
                            std::array<plat::gfx::Point, kEllipseRegionPoints>& points) {
    if (radiusX <= 0 || radiusY <= 0) return 0;
    // Its destructor returns the thread on every path out of the function.
    const CFigureLibraryThread thread;
    if (thread.Get() == 0) return 0;
    // The centre is a position and is shifted by the origin; the radii are lengths and are only
    // scaled, so 500 becomes 200.
    const plat::FigureEllipseArc arc{DocToFigureLibrary(centre.x),
                                     DocToFigureLibrary(centre.y),
                                     EllipseHeld32(int64_t{radiusX} * 2 / 5),
                                     EllipseHeld32(int64_t{radiusY} * 2 / 5),
                                     0,
                                     kFigureFullTurn,
                                     rotation};
    std::array<plat::gfx::Point, kEllipseRegionPoints> computed;
    for (size_t i = 0; i < computed.size(); ++i) {
        int32_t point[2] = {};
        // The angles run from 0 to 11 x 1920 = 21120, one step short of the full turn, which would
        // repeat the first point.
        if (rtlib::VOV_calcEllipPoint(thread.Get(), &arc, static_cast<int32_t>(i) * kEllipseAngleStep, point) != 1) {
            return 0;
        }
        computed[i] = {FigureLibraryToDoc(point[0]), FigureLibraryToDoc(point[1])};
    }
    points = computed;
    return 1;
}

}  // namespace vlk
