/*
 * Gathers rectangles into one bounding area through the shared union helper.
 */
#include "control/panes/sheets/deferred_area.h"

#include "control/panes/sheets/sheet_page_helpers.h"

namespace vlk {

void CDeferredArea::Unite(const plat::gfx::Rect& rect) { area_ = UniteRects(area_, rect); }

}  // namespace vlk
