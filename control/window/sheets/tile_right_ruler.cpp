#include "control/window/sheets/tile_right_ruler.h"

namespace vlk {

// The scroll bar comes with the ruler's layout; there is nothing to keep in step yet.
void CTileRightRuler::SyncScrollBar(int32_t /*redraw*/) {}

}  // namespace vlk
