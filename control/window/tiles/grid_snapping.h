#pragma once
// Snapping a point of a page to the layout grid of the active pane, for the frame code while a
// frame is moved and for the caret's page point.

#include <cstdint>
#include <optional>

#include "control/view/grid/grid_snapper.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CVireonControl;

// The grid of the active tile's view settings over the page; none when the control has no pane
// manager, no active tile or no view settings.
std::optional<CGridSnapper> ActiveGridOfPage(CVireonControl& control, int32_t page);

// The point (document units of the page) snapped on each axis by its mode (grid_snapper.h) to
// the grid of the active tile's view settings over the page; the point unchanged when the
// control has no pane manager, no active tile or no view settings.
plat::gfx::Point SnapToGrid(CVireonControl& control, plat::gfx::Point point, int32_t page, int32_t modeX,
                            int32_t modeY);

}  // namespace vlk
