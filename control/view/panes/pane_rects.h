#pragma once
// Where each pane lies in its tile, in the tile's client coordinates, from the panes the tile
// shows and the view settings: rulers, scroll bars and the link box along the edges, the draft
// view's side columns, and the footnote pane above the bottom ruler.

#include <cstdint>

#include "control/view/panes/tile_packet.h"
#include "control/view/panes/view_settings.h"
#include "platform/gfx/geometry.h"

namespace vlk {

// The rectangle of pane `id`; all zero for an id the tile has no place for or a pane that
// would take too much of the tile.
plat::gfx::Rect ComputePaneRect(const CViewSettings& settings, int32_t id, const TilePaneInputs& tile);

}  // namespace vlk
