// The editing engine's redraws in the draft view: the lines it changed, or a whole text, are
// invalidated on the draft sheet that shows that text in every tile of the draft view; the
// sheet carries the band over to its side columns.

#include <limits>

#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_view_site.h"
#include "control/window/tiles/tile_child.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The bottom of a band that runs to the end of the text.
constexpr int32_t kToTheEnd = std::numeric_limits<int32_t>::max();

// The draft sheets of the text (the body's or the footnotes') in the tiles of the draft view.
std::vector<CADSheetBase*> DraftSheetsOf(CPaneManager* manager, bool bodyText) {
    std::vector<CADSheetBase*> sheets;
    if (manager == nullptr) return sheets;
    for (CTileChild* tile : manager->GetTiles()) {
        const CViewSettings* settings = tile != nullptr ? GetTileViewSettings(tile) : nullptr;
        if (settings == nullptr || settings->GetScreenType() != kScreenDraft) continue;
        if (auto* sheet = dynamic_cast<CADSheetBase*>(tile->GetPane(bodyText ? kPaneDraftMain : kPaneDraftFootnote))) {
            sheets.push_back(sheet);
        }
    }
    return sheets;
}

}  // namespace

void CPaneViewSite::RedrawDraftLines(bool bodyText, int32_t first, int32_t last, bool /*fullLines*/) {
    for (CADSheetBase* sheet : DraftSheetsOf(Manager(), bodyText)) {
        CALayoutManager* layout = sheet->GetLayoutManager();
        CAAreaLayout* area = layout == nullptr ? nullptr : bodyText ? layout->GetMainArea() : layout->GetFootnoteArea();
        if (area == nullptr || first < 0) continue;
        CALineServices& lines = area->LinesAt(first);
        const int32_t endMark = lines.EndMarkIndex();
        // Lines past the text's end, and a last line of -1, run to the end.
        const bool toTheEnd = last < 0 || last >= endMark;
        const int32_t top = lines.GetLineDraftY(first);
        const int32_t bottom = toTheEnd ? kToTheEnd
                                        : plat::SaturateInt32(int64_t{area->LinesAt(last).GetLineDraftY(last)} +
                                                              area->LinesAt(last).GetLineDraftAdvance(last));
        const plat::gfx::Rect band{0, top, sheet->GetDocumentExtent().width, bottom};
        const DrawHint hint{sheet->GetPaneKind(), 0};
        sheet->InvalidateLogical(&band, &hint, false);
    }
}

void CPaneViewSite::RedrawDraftText(bool bodyText) {
    for (CADSheetBase* sheet : DraftSheetsOf(Manager(), bodyText)) sheet->InvalidateLogical(nullptr, nullptr, false);
}

}  // namespace vlk
