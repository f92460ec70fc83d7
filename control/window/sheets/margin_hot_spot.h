#pragma once
// The hot spots of the print-image view: the gaps between papers stacked one per row (or one per
// column from right to left), where a click shows or hides the papers' margin area. The switch is
// offered only in function mode 1 with fewer than two papers side by side.

#include <cstdint>
#include <optional>

#include "platform/gfx/geometry.h"

namespace vlk {

class CVireSheet;

// The cursors of a hot spot: 277, plus 2 for papers stacked from top to bottom, plus 1 while all
// four margins show.
inline constexpr uint32_t kMarginHotSpotCursor = 277;

// Whether the sheet's view offers the margin switch: function mode 1, the print-image screen
// type and fewer than two papers side by side.
bool MarginSwitchAllowed(const CVireSheet& sheet);
// The paper after the gap that holds a client point of the sheet; none when the switch is not
// offered, the point lies on a paper, or it lies in no gap or beside the paper after it. The
// first gap runs from the view's edge (top, or right for columns) to the first paper shown.
std::optional<int32_t> HitMarginHotSpot(CVireSheet& sheet, plat::gfx::Point point);
// The cursor for a point off the papers: the hot spot's over a hot spot, else the arrow.
uint32_t MarginHotSpotCursor(CVireSheet& sheet, plat::gfx::Point point);

}  // namespace vlk
