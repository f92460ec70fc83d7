// The active tile's layout grid as the editing engine asks for it: whether it is shown, its
// spacing over a page and a page point snapped to it.

#include <optional>

#include "control/view/panes/view_settings.h"
#include "control/window/tiles/grid_snapping.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_view_site.h"
#include "control/window/tiles/tile_child.h"

namespace vlk {

bool CPaneViewSite::IsGridShown(int32_t& snapWord) const {
    CPaneManager* manager = Manager();
    const CViewSettings* settings = GetTileViewSettings(manager != nullptr ? manager->GetActiveTile() : nullptr);
    if (settings == nullptr || settings->Grid().display == 0) return false;
    snapWord = settings->Grid().snapMode;
    return true;
}

bool CPaneViewSite::GetGridSpacing(int32_t page, int32_t& across, int32_t& down) const {
    const std::optional<CGridSnapper> grid = ActiveGridOfPage(control_, page);
    if (!grid) return false;
    across = grid->minorX;
    down = grid->minorY;
    return true;
}

bool CPaneViewSite::SnapToViewGrid(int32_t page, const CALayoutPoint& point, CALayoutPoint& out) const {
    const std::optional<CGridSnapper> grid = ActiveGridOfPage(control_, page);
    if (!grid) return false;
    const plat::gfx::Point snapped = grid->Snap({point.X, point.Y}, snap_mode::kNearest, snap_mode::kNearest);
    out = {snapped.x, snapped.y};
    return true;
}

}  // namespace vlk
