/*
 * Builds a snapper for one page from the active tile's view settings and the layout's rectangles,
 * and snaps single points with it. SnapToGrid keeps nothing between calls: it walks from the
 * control to the settings again for each point, so another active tile counts from the next call
 * on.
 */
#include "control/window/tiles/grid_snapping.h"

#include "control/document/document_engine.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/grid/grid_metrics.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/view_draw_context.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"

namespace vlk {

std::optional<CGridSnapper> ActiveGridOfPage(CVireonControl& control, int32_t page) {
    CPaneManager* panes = GetPaneManager(&control);
    CTileChild* tile = panes != nullptr ? panes->GetActiveTile() : nullptr;
    CVireViewPacket* packet = tile != nullptr ? tile->GetViewPacket() : nullptr;
    const CViewSettings* settings = packet != nullptr ? packet->GetViewSettings() : nullptr;
    // Only missing view settings give no snapper; a missing layout or page style still gives one,
    // over empty page and body rectangles.
    if (settings == nullptr) return std::nullopt;
    CALayoutManager* layout = GetLayoutManager(control);
    CALayoutRect pageRect;
    CALayoutRect bodyRect;
    const CTextAreaContext* style = layout != nullptr ? layout->GetPageStyle(page) : nullptr;
    // A null style also stands for a null layout, so the layout is not followed in that case.
    // Whatever a failed query left in the rectangle is replaced by an empty one.
    if (style == nullptr || !layout->GetPageRect(page, style, pageRect)) pageRect = {};
    if (style == nullptr || !layout->GetBodyRect(page, style, bodyRect)) bodyRect = {};
    return CGridSnapper(settings->Grid(), GridTextAreaOfPage(layout, page), ToDrawRect(pageRect), ToDrawRect(bodyRect));
}

plat::gfx::Point SnapToGrid(CVireonControl& control, plat::gfx::Point point, int32_t page, int32_t modeX,
                            int32_t modeY) {
    const std::optional<CGridSnapper> snapper = ActiveGridOfPage(control, page);
    return snapper ? snapper->Snap(point, modeX, modeY) : point;
}

}  // namespace vlk
