#include "control/frames/click_map_ellipse.h"

#include <algorithm>

#include "control/core/runtime/runtime_library_entries.h"
#include "platform/modules/figures/figure_library.h"

namespace vlk {

namespace {

// The figure library's positions: document units x 2/5, shifted by its origin.
constexpr int64_t kEllipseLibraryOrigin = 16384;
// Angles in 1/64 degree: a whole turn, and 12 steps of 30 degrees.
constexpr int32_t kEllipseFullTurn = 23040;
constexpr int32_t kEllipseAngleStep = 1920;

int32_t EllipseHeld32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }
int32_t EllipseToLibrary(int64_t value) { return EllipseHeld32(value * 2 / 5 - kEllipseLibraryOrigin); }
int32_t EllipseFromLibrary(int64_t value) { return EllipseHeld32((value + kEllipseLibraryOrigin) * 5 / 2); }

// A figure-library thread for the length of one call.
class EllipseLibraryThread {
public:
    EllipseLibraryThread() {
        // Registration fails only when another module took the name; the calls then fail.
        static_cast<void>(plat::EnsureFigureLibrariesRegistered(plat::TheModuleTable()));
        thread_ = rtlib::VOV_createThread();
    }
    ~EllipseLibraryThread() {
        if (thread_ != 0) static_cast<void>(rtlib::VOV_deleteThread(thread_));
    }
    EllipseLibraryThread(const EllipseLibraryThread&) = delete;
    EllipseLibraryThread& operator=(const EllipseLibraryThread&) = delete;

    plat::ModuleWord Get() const { return thread_; }

private:
    plat::ModuleWord thread_ = 0;
};

}  // namespace

int32_t EllipseRegionPoints(plat::gfx::Point centre, int32_t radiusX, int32_t radiusY, uint16_t rotation,
                            std::array<plat::gfx::Point, kEllipseRegionPoints>& points) {
    if (radiusX <= 0 || radiusY <= 0) return 0;
    const EllipseLibraryThread thread;
    if (thread.Get() == 0) return 0;
    const plat::FigureEllipseArc arc{EllipseToLibrary(centre.x),
                                     EllipseToLibrary(centre.y),
                                     EllipseHeld32(int64_t{radiusX} * 2 / 5),
                                     EllipseHeld32(int64_t{radiusY} * 2 / 5),
                                     0,
                                     kEllipseFullTurn,
                                     rotation};
    std::array<plat::gfx::Point, kEllipseRegionPoints> computed;
    for (size_t i = 0; i < computed.size(); ++i) {
        int32_t point[2] = {};
        if (rtlib::VOV_calcEllipPoint(thread.Get(), &arc, static_cast<int32_t>(i) * kEllipseAngleStep, point) != 1) {
            return 0;
        }
        computed[i] = {EllipseFromLibrary(point[0]), EllipseFromLibrary(point[1])};
    }
    points = computed;
    return 1;
}

}  // namespace vlk
