// The refreshes the container asks of the control's panes, and the active tile's window.

#include "control/view/panes/pane_ids.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

// The ruler gauges of a tile, in the order the container's ruler refresh reads them.
constexpr int32_t kRulerGaugeIds[] = {kPaneHRuler, kPaneVRuler, kPaneFootnoteVRuler};

}  // namespace

// Without an active tile nothing happens, while a tile that has no active sheet still gets its
// gauges refreshed.
void CControlPanes::RefreshActiveRulers() {
    CTileChild* tile = activeTileInfo_->GetActiveTile();
    if (tile == nullptr) return;
    if (CTileSheet* sheet = tile->GetActiveSheet()) sheet->ApplyScaleToRulers();
    for (const int32_t id : kRulerGaugeIds) {
        // The cast gives null for a pane the tile lacks or one of another class, so such an id is
        // passed over.
        if (auto* gauge = dynamic_cast<CVireRulerGauge*>(tile->GetPane(id))) gauge->Refresh(0, 0, 1);
    }
}

void CControlPanes::RefreshAllSheets() {
    for (CTileChild* tile : paneManager_->GetTiles()) {
        for (const plat::win::WindowHandle child : plat::win::GetChildren(tile->GetHandle())) {
            // Children that are not sheets, such as rulers, fail the cast and are not repainted.
            if (dynamic_cast<CTileSheet*>(plat::win::WindowObject::FromHandle(child)) != nullptr) {
                // Only marks the whole sheet as due for painting; the drawing follows with a later
                // WM_PAINT.
                static_cast<void>(plat::win::InvalidateRect(child, nullptr));
            }
        }
    }
}

plat::win::WindowHandle CControlPanes::ActiveTileWindow() const {
    const CTileChild* tile = activeTileInfo_->GetActiveTile();
    return tile != nullptr ? tile->GetHandle() : 0;
}

// Two steps can end in 0: no active tile, or a tile with no active sheet.
plat::win::WindowHandle CControlPanes::ActiveSheetWindow() const {
    const CTileChild* tile = activeTileInfo_->GetActiveTile();
    const CTileSheet* sheet = tile != nullptr ? tile->GetActiveSheet() : nullptr;
    return sheet != nullptr ? sheet->GetHandle() : 0;
}

bool CControlPanes::IsTileChild(plat::win::WindowHandle window) const {
    // Compares the window's class name, so no window object has to be found for the handle.
    return plat::win::GetClassName(window) == CTileChild::kWindowClass;
}

}  // namespace vlk
