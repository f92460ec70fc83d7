/*
 * Grows a sheet's deferred paint area by union, and deletes it where CDeferredArea is a complete
 * type.
 */
#include "control/window/sheets/deferred_area.h"

#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/tile_sheet.h"

namespace vlk {

void CDeferredArea::Unite(const plat::gfx::Rect& rect) { area_ = UniteRects(area_, rect); }

void CTileSheet::DeferredAreaDelete::operator()(CDeferredArea* area) const { delete area; }

}  // namespace vlk
