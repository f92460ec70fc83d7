#include "control/automation/document/tile_view_link.h"

#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/window_object.h"

namespace vlk {

CTileViewLink::CTileViewLink(CTileChild* tile) : window_(tile != nullptr ? tile->GetHandle() : 0) {}

CTileChild* CTileViewLink::Tile() const {
    if (window_ == 0) return nullptr;
    return dynamic_cast<CTileChild*>(plat::win::WindowObject::FromHandle(window_));
}

const CViewSettings* CTileViewLink::Settings() const { return GetTileViewSettings(Tile()); }

void CTileViewLink::Apply(const CViewSettings& settings, bool held) const {
    CTileChild* tile = Tile();
    if (tile == nullptr) return;
    // A tile already held by someone else changes when that hold ends.
    const bool holding = held && tile->Hold() == 1;
    static_cast<void>(SetTileViewSettings(tile, settings));  // a tile that cannot take it keeps its settings
    if (holding) static_cast<void>(tile->Release());
}

}  // namespace vlk
