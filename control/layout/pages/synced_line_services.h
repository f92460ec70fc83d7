#pragma once
// The line services of an area layout for a query that first brings a main-text line flagged
// for re-layout up to date (the area lays its paper out again).

#include <cstdint>

#include "control/layout/pages/area_layout.h"

namespace vlk {

// Null when the area has no line table.
inline CALineServices* SyncedLineServices(CAAreaLayout& area, int32_t line) {
    area.SyncLine(line);
    return area.GetServices();
}

}  // namespace vlk
