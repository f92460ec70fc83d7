// The frame controller's view site over the panes (see pane_frame_view_site.h).

#include "control/window/tiles/pane_frame_view_site.h"

#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/tile_pane.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/view_positioning.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_view_site.h"
#include "control/window/tiles/tile_child.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr int32_t kDraftScreen = 0;

}  // namespace

// The offsets count from the top-left corner of the box. A box without a rectangle on the page
// scrolls nothing.
void CPaneFrameViewSite::ScrollToLayoutPoint(int32_t page, const CALayoutKey& key, int32_t dx, int32_t dy) {
    CALayoutRect rect;
    if (controller_.GetObjectRect(page, key, rect) == 0) return;
    const int32_t x = plat::SaturateInt32(static_cast<int64_t>(rect.Left) + dx);
    const int32_t y = plat::SaturateInt32(static_cast<int64_t>(rect.Top) + dy);
    // The panes scroll to rectangles, so the point is passed as one of a single unit: a box at
    // (1000, 2000) with offsets 50 and 20 gives (1050, 2020) to (1051, 2021).
    panes_.ScrollIntoView(page, {x, y, plat::SaturateInt32(static_cast<int64_t>(x) + 1),
                                 plat::SaturateInt32(static_cast<int64_t>(y) + 1)}, 0, false);
}

void CPaneFrameViewSite::SelectFrame(int32_t frame) { controller_.GetFrameSelection().SelectFrame(frame); }

void CPaneFrameViewSite::DeselectFrame(int32_t frame) { controller_.GetFrameSelection().DeselectFrame(frame); }

void CPaneFrameViewSite::RefreshViews() { panes_.RedrawView(0); }

// A missing pane manager or missing settings reads as "not the draft view", which also keeps
// ShowPrintImage from switching.
bool CPaneFrameViewSite::IsDraftView() const {
    const CPaneManager* manager = GetPaneManager(&control_);
    const CViewSettings* settings = manager != nullptr ? GetTileViewSettings(manager->GetFirstTile()) : nullptr;
    return settings != nullptr && settings->GetScreenType() == kDraftScreen;
}

bool CPaneFrameViewSite::ShowPrintImage() {
    CPaneManager* manager = GetPaneManager(&control_);
    // The first tile decides for all: when it shows another view, draft tiles further down the
    // list stay as they are and the answer is false.
    if (manager == nullptr || !IsDraftView()) return false;
    manager->SwitchToImageView();
    return true;
}

void CPaneFrameViewSite::RepaintPaperInTiles(int32_t paper, const CALayoutRect& rect) {
    panes_.InvalidatePaper(paper, &rect);
}

// The corners are mapped one by one and stored as they come, so the callers here normalise the
// result before they use it as an area. On failure `client` is left untouched, but `clip` should
// not be relied on.
bool CPaneFrameViewSite::MapPageRect(int32_t page, const CALayoutRect& rect, plat::gfx::Rect& client,
                                     plat::gfx::Rect& clip) const {
    plat::gfx::Point topLeft;
    plat::gfx::Point bottomRight;
    if (!panes_.PageToClient(page, {rect.Left, rect.Top}, topLeft) ||
        !panes_.PageToClient(page, {rect.Right, rect.Bottom}, bottomRight) || !panes_.GetActiveSheetClient(clip)) {
        return false;
    }
    client = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return true;
}

bool CPaneFrameViewSite::GetShownPapers(int32_t& first, int32_t& last) const {
    return panes_.GetShownPapers(first, last);
}

bool CPaneFrameViewSite::CentrePageRect(int32_t page, const CALayoutRect& rect) {
    CActiveTileInfo* record = GetActiveTileInfo(&control_);
    CTileChild* tile = record != nullptr ? record->GetActiveTile() : nullptr;
    plat::gfx::Rect client;
    plat::gfx::Rect clip;
    // The clip is fetched only because MapPageRect delivers both. True means that
    // CentreRectIfHidden answered 1; a missing active tile or a page that cannot be mapped gives
    // false before the sheet is asked.
    return tile != nullptr && MapPageRect(page, rect, client, clip) &&
           CentreRectIfHidden(tile->GetActiveSheet(), client.Normalised()) == 1;
}

// Brings the page to the top of the active sheet, but only when no part of it is visible there.
// Visibility is the overlap of the page's mapped rectangle with the sheet's client area.
void CPaneFrameViewSite::ShowPageInActiveTile(int32_t page) {
    CActiveTileInfo* record = GetActiveTileInfo(&control_);
    CTileChild* tile = record != nullptr ? record->GetActiveTile() : nullptr;
    if (tile == nullptr) return;
    CALayoutManager& layout = controller_.GetLayoutManager();
    CALayoutRect rect;
    plat::gfx::Rect client;
    plat::gfx::Rect clip;
    // A page of which some part shows stays where it is: the pointer may be on it.
    if (layout.GetPageRect(page, layout.GetPageStyle(page), rect) && MapPageRect(page, rect, client, clip) &&
        !client.Normalised().Intersect(clip).IsEmpty()) {
        return;
    }
    // Also reached when the layout has no rectangle for the page or the sheet cannot map it, so
    // such a page is still asked for rather than taken as visible.
    static_cast<void>(ShowPageAtTop(control_, tile->GetActiveSheet(), page));
}

bool CPaneFrameViewSite::ClientToPage(plat::gfx::Point point, int32_t& page, CALayoutPoint& out) const {
    return panes_.ClientToPage(point, page, out);
}

bool CPaneFrameViewSite::PageToClient(int32_t page, const CALayoutPoint& point, plat::gfx::Point& out) const {
    return panes_.PageToClient(page, point, out);
}

bool CPaneFrameViewSite::ClientToPageOf(int32_t page, plat::gfx::Point point, CALayoutPoint& out) const {
    return panes_.ClientToPageOf(page, point, out);
}

// Gives 0 when there is no active sheet or its window object is not a CTilePane, so callers must
// not divide by the result unchecked.
int32_t CPaneFrameViewSite::GetSheetScale() const {
    const plat::win::WindowHandle sheet = control_.GetActiveSheet();
    auto* pane = sheet != 0 ? dynamic_cast<CTilePane*>(plat::win::WindowObject::FromHandle(sheet)) : nullptr;
    return pane != nullptr ? pane->GetScale().first : 0;
}

// The settings belong to the tile, which is the parent window of the active sheet. On false
// `colour` keeps the caller's value.
bool CPaneFrameViewSite::GetPaneBackColor(uint32_t& colour) const {
    const plat::win::WindowHandle sheet = control_.GetActiveSheet();
    const CViewSettings* settings = sheet != 0 ? GetTileViewSettings(plat::win::GetParent(sheet)) : nullptr;
    if (settings == nullptr) return false;
    colour = settings->GetBackgroundColorForType(kTargetCurrent);
    return true;
}

// Both answers are needed: a hidden grid does not snap even when its snap value is set, and a
// shown one does not when the value is 0.
bool CPaneFrameViewSite::IsGridSnapOn() const {
    int32_t snap = 0;
    return panes_.IsGridShown(snap) && snap != 0;
}

bool CPaneFrameViewSite::SnapToGrid(int32_t page, const CALayoutPoint& point, CALayoutPoint& out) const {
    return panes_.SnapToViewGrid(page, point, out);
}

}  // namespace vlk
