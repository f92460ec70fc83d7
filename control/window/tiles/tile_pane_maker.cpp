/*
 * Makes one child pane of a tile: it constructs the object for the requested class, sets its
 * partner and creates its window. Until that window exists a local unique_ptr owns the pane;
 * afterwards the window does. Failures in construction are turned into a result of 0.
 */
#include "control/window/tiles/tile_pane_maker.h"

#include <memory>
#include <new>

#include "control/window/sheets/draft_ruler_title.h"
#include "control/window/sheets/draft_separator.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/draft_side_column.h"
#include "control/window/sheets/draft_space_window.h"
#include "control/window/sheets/tile_bottom_ruler.h"
#include "control/window/sheets/tile_right_ruler.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/sheets/window_link_rb.h"
#include "control/window/tiles/tile_child.h"
#include "platform/base/exceptions.h"

namespace vlk {
namespace {

// Never returns null: a class without a case of its own gets a plain CTilePane. The two draft
// sheets share one type, and the two gauges differ only in the flag passed.
std::unique_ptr<CTilePane> ConstructPane(PaneClass paneClass, CVireViewPacket* packet) {
    switch (paneClass) {
        case PaneClass::kImageSheet: return std::make_unique<CVireSheet>(packet);
        case PaneClass::kHorizontalRulerGauge: return std::make_unique<CVireRulerGauge>(packet, false);
        case PaneClass::kVerticalRulerGauge: return std::make_unique<CVireRulerGauge>(packet, true);
        case PaneClass::kBottomRuler: return std::make_unique<CTileBottomRuler>(packet);
        case PaneClass::kRightRuler: return std::make_unique<CTileRightRuler>(packet);
        case PaneClass::kLinkBox: return std::make_unique<CAWindowLinkRB>(packet);
        case PaneClass::kDraftMainSheet:
        case PaneClass::kDraftFootnoteSheet: return std::make_unique<CADSheetBase>(packet);
        case PaneClass::kLineNumberColumn: return std::make_unique<CADLineNo>(packet);
        case PaneClass::kLinePitchColumn: return std::make_unique<CADLinePitch>(packet);
        case PaneClass::kFootnoteSeparator: return std::make_unique<CAFnSeparater>(packet);
        case PaneClass::kVerticalSeparator: return std::make_unique<CASnSeparater>(packet);
        case PaneClass::kLineNumberTitle: return std::make_unique<CALineNoRulerTitle>(packet);
        case PaneClass::kLineFeedTitle: return std::make_unique<CALineFeedRulerTitle>(packet);
        case PaneClass::kSpaceTitle: return std::make_unique<CASpaceRulerTitle>(packet);
        case PaneClass::kSpaceWindow: return std::make_unique<CADSpaceWnd>(packet);
        default: return std::make_unique<CTilePane>(packet);
    }
}

}  // namespace

int32_t CTilePaneMaker::MakePane(const PaneMaking& making, int32_t id, const plat::gfx::Rect& rect, CTileChild* tile,
                                 const CTilePacket& /*packet*/) {
    // The pane's window is created as a child of the tile's, so the tile needs its window first.
    if (tile == nullptr || tile->GetHandle() == 0) return 0;
    std::unique_ptr<CTilePane> pane;
    try {
        pane = ConstructPane(making.paneClass, tile->GetViewPacket());
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const plat::CException&) {
        return 0;
    }
    // Set before the window is created, so the partner is already known to code that runs during
    // creation.
    if (making.partnerId) pane->SetPartnerId(*making.partnerId);
    int32_t made = 0;
    // Sheets go through their own Create, which returns a number; other panes use the general
    // window creation, whose result is turned into 1 or 0.
    if (auto* sheet = dynamic_cast<CTileSheet*>(pane.get())) {
        made = sheet->Create(rect, tile->GetHandle(), id);
    } else {
        made = pane->CreateWindowObject(u"", kPaneWindowStyle, rect, tile->GetHandle(), id) ? 1 : 0;
    }
    // A pane whose window exists belongs to its window from now on.
    if (pane->GetHandle() != 0) (void)pane.release();
    return made;
}

}  // namespace vlk
