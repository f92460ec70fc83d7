#include "control/window/sheets/tile_bottom_ruler.h"

namespace vlk {

// The scroll bar comes with the ruler's layout; there is nothing to keep in step yet.
void CTileBottomRuler::SyncScrollBar(int32_t /*redraw*/) {}

void CTileBottomRuler::Refresh() { InvalidateLogical(nullptr, nullptr, true); }

}  // namespace vlk
