/*
 * Carries caret, scrolling, repaint and hit-testing requests for one control to the sheets in its
 * tiles. The pane manager and the active-tile record are looked up on each use, and a missing one
 * ends the request quietly with null, false, -1 or 0. Positions pass from layout page to paper
 * through the default packet's layout manager, then through the sheet to client and screen
 * coordinates. MovePaneCaret stores the caret's document point in the record, and ScrollIntoView
 * and GetPaneCaretScreenPoint read it there, so they work with the point last stored.
 */
#include "control/window/tiles/pane_view_site.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// The print-image sheet of a tile; null when the tile shows none.
CTileSheet* ImageSheetOfTile(const CTileChild& tile) {
    // The cast also turns a pane of another type into null, so callers have only the one test to
    // make.
    return dynamic_cast<CTileSheet*>(tile.GetPane(kPaneImageSheet));
}

plat::gfx::Rect GfxRectOf(const CALayoutRect& rect) { return {rect.Left, rect.Top, rect.Right, rect.Bottom}; }

// The smallest and largest paper that a sheet shows; false when it shows none.
bool ShownPapersOf(CTileSheet& sheet, int32_t& first, int32_t& last) {
    // The collected pages need not be in order: papers 4, 2, 3 give first 2 and last 4. On false,
    // `first` and `last` keep what they held.
    std::vector<DrawHint> pages;
    sheet.CollectVisiblePages(pages);
    if (pages.empty()) return false;
    const auto [low, high] = std::minmax_element(pages.begin(), pages.end(),
                                                 [](const DrawHint& a, const DrawHint& b) { return a.page < b.page; });
    first = low->page;
    last = high->page;
    return true;
}

// Scrolls a sheet along its vertical or horizontal bar by a scroll code (0 a line back, 1 a line
// on, 2 a page back, 3 a page on); true when its scroll position changed.
bool ScrollSheet(CTileSheet* sheet, bool horizontal, int32_t code) {
    // The tests below rely on the range 0 to 3: codes under 2 select the line step, and even codes
    // go back. A sheet without a window has no client extent to page by.
    if (sheet == nullptr || sheet->GetHandle() == 0 || code < 0 || code > 3) return false;
    const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(sheet->GetHandle());
    if (!client) return false;
    // Codes 0 and 1 step a line (the sheet's scroll unit), 2 and 3 the client's extent.
    const plat::gfx::Size line = sheet->GetScrollUnits();
    // With a line height of 20, a client height of 600 and the origin at y 1000, vertical code 0
    // asks for y 980 and code 3 for y 1600.
    const int64_t step = code < 2 ? (horizontal ? line.width : line.height)
                                  : (horizontal ? client->Width() : client->Height());
    // A step of at least 1 keeps the direction even when the scroll unit or the client extent is
    // 0.
    const int64_t signedStep = code % 2 == 0 ? -std::max<int64_t>(step, 1) : std::max<int64_t>(step, 1);
    const plat::gfx::Point before = sheet->GetOrigin();
    // The sum is formed in 64 bits and limited afterwards, so an origin near either end of the
    // 32-bit range cannot wrap round to the other.
    const auto clampTo32 = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    const int32_t x = horizontal ? clampTo32(before.x + signedStep) : before.x;
    const int32_t y = horizontal ? before.y : clampTo32(before.y + signedStep);
    sheet->ScrollTo(x, y, 1);
    // The origin is read back from the sheet, so the result tells what the scroll really did: a
    // sheet that stayed where it was gives false, whatever was requested.
    return !(sheet->GetOrigin() == before);
}


}  // namespace

CPaneManager* CPaneViewSite::Manager() const { return GetPaneManager(&control_); }

CActiveTileInfo* CPaneViewSite::Record() const { return GetActiveTileInfo(&control_); }

// The tile comes from the active-tile record here, whereas ActiveTileSettings, ActiveSheetId and
// ActiveTile ask the pane manager for it.
CTileSheet* CPaneViewSite::ActiveSheet() const {
    CActiveTileInfo* record = Record();
    CTileChild* tile = record != nullptr ? record->GetActiveTile() : nullptr;
    return tile != nullptr ? tile->GetActiveSheet() : nullptr;
}

// Gives -1 for a negative page, and also when the default packet is missing, is not a
// CVireViewPacket or has no layout manager. Callers test for a value below 0 before they use the
// paper.
int32_t CPaneViewSite::PaperOfPage(int32_t page) const {
    CPaneManager* manager = Manager();
    const auto* packet = manager != nullptr ? dynamic_cast<const CVireViewPacket*>(manager->GetDefaultPacket()) : nullptr;
    const CALayoutManager* layout = packet != nullptr ? packet->GetLayoutManager() : nullptr;
    return layout != nullptr && page >= 0 ? layout->PageToPaper(page) : -1;
}

bool CPaneViewSite::HasFocus() const {
    const plat::win::WindowHandle window = control_.GetWindow();
    const plat::win::WindowHandle focus = plat::win::GetFocus();
    // IsChild is false for the window itself, hence the separate comparison. The tests against 0
    // keep a missing window and a missing focus from counting as equal.
    return window != 0 && focus != 0 && (focus == window || plat::win::IsChild(window, focus));
}

void CPaneViewSite::ShowPaneCaret() {
    if (CActiveTileInfo* record = Record()) record->GetCaret().Show();
}

void CPaneViewSite::HidePaneCaret() {
    if (CActiveTileInfo* record = Record()) record->GetCaret().Hide();
}

int32_t CPaneViewSite::DefaultScreenType() const {
    CPaneManager* manager = Manager();
    const CViewSettings* settings = manager != nullptr ? manager->GetDefaultViewSettings() : nullptr;
    return settings != nullptr ? settings->GetScreenType() : -1;
}

const CViewSettings* CPaneViewSite::ActiveTileSettings() const {
    CPaneManager* manager = Manager();
    return GetTileViewSettings(manager != nullptr ? manager->GetActiveTile() : nullptr);
}

int32_t CPaneViewSite::ActiveTileScreenType() const {
    const CViewSettings* settings = ActiveTileSettings();
    return settings != nullptr ? settings->GetScreenType() : -1;
}

// Without settings the result is 0, which a caller cannot tell from a tile whose mark bits are all
// clear.
uint32_t CPaneViewSite::ActiveTileDraftMarks() const {
    const CViewSettings* settings = ActiveTileSettings();
    return settings != nullptr ? settings->Draft().markFlags : 0;
}

int32_t CPaneViewSite::ActiveSheetId() const {
    CPaneManager* manager = Manager();
    const CTileChild* tile = manager != nullptr ? manager->GetActiveTile() : nullptr;
    return tile != nullptr ? tile->GetActiveSheetId() : 0;
}

bool CPaneViewSite::UsesSecondCursorShapes() const {
    const CViewSettings* settings = ActiveTileSettings();
    return settings != nullptr && settings->fullScreen != 0;
}

// The pair holds the area first and the page second; SetSheetHint takes it apart in the same
// order, so a hint read here can be handed back unchanged.
bool CPaneViewSite::GetSheetHint(SheetHint& hint) const {
    CTileSheet* sheet = ActiveSheet();
    if (sheet == nullptr) return false;
    DrawHint current;
    sheet->GetCurrentPage(current);
    hint = {current.area, current.page};
    return true;
}

bool CPaneViewSite::SetSheetHint(const SheetHint& hint) {
    CTileSheet* sheet = ActiveSheet();
    if (sheet == nullptr) return false;
    sheet->SetCurrentPage(DrawHint{hint.first, hint.second});
    return true;
}

// The view mode plays no part: the same notice goes to all targets, whichever mode is passed.
void CPaneViewSite::RedrawView(int32_t /*viewMode*/) {
    if (CPaneManager* manager = Manager()) manager->NotifyPanes(nullptr, nullptr, CPaneManager::kTargetAll, 0);
}

void CPaneViewSite::MakePaneCaret(int32_t width, int32_t height) {
    CActiveTileInfo* record = Record();
    if (record == nullptr) return;
    // Without an edit root of this type the writing counts as horizontal, so a caret shape is
    // still set.
    auto* root = dynamic_cast<CEditPublic*>(control_.GetEditRoot());
    const bool vertical = root != nullptr && root->GetCaret().IsVerticalWriting();
    // No active sheet yet: the shape and size stay recorded for the sheet's Refresh.
    static_cast<void>(record->GetCaret().SetShape(
        vertical ? CSheetCaret::kShapeVerticalBar : CSheetCaret::kShapeHorizontalBar, width, height));
}

void CPaneViewSite::MovePaneCaret(int32_t /*page*/, int32_t x, int32_t y) {
    CActiveTileInfo* record = Record();
    if (record == nullptr) return;
    CSheetCaret& caret = record->GetCaret();
    // The document point is stored before the sheet is looked for, so it is kept even when there
    // is no active sheet or the conversion fails. ScrollIntoView and GetPaneCaretScreenPoint
    // depend on it.
    caret.docX = x;
    caret.docY = y;
    CTileSheet* sheet = ActiveSheet();
    if (sheet == nullptr) return;
    DrawHint hint;
    // The `page` argument is not used: the point is taken as lying on the sheet's current page. To
    // place the caret on another page, that page must be made current first, as SetSheetHint does.
    sheet->GetCurrentPage(hint);
    plat::gfx::Point device;
    // On failure the caret keeps its earlier device point, while docX and docY already hold the
    // new one.
    if (sheet->PageToDevicePoint(&hint, x, y, device) == 0) return;
    caret.SetPos(*sheet, device.x, device.y);
    caret.devX = device.x;
    caret.devY = device.y;
}

void CPaneViewSite::RefreshSheetCaret() {
    if (CActiveTileInfo* record = Record()) record->GetCaret().Refresh();
}

void CPaneViewSite::RefreshRulerMarks() {
    if (CActiveTileInfo* record = Record()) FollowCaretOnRulers(record->GetActiveTile());
}

void CPaneViewSite::MoveRulerMarks() { RefreshRulerMarks(); }

void CPaneViewSite::ScrollIntoView(int32_t /*page*/, const CALayoutRect& rect, int32_t /*hint*/, bool otherScroll) {
    CActiveTileInfo* record = Record();
    if (record == nullptr) return;
    // This branch works from the rectangle alone and does not look at the caret.
    if (otherScroll) {
        record->BringRectIntoView(rect.Left, rect.Top, rect.Width(), rect.Height());
        return;
    }
    // Here the caret's stored document point is the place to show, and the rectangle gives the
    // size and an origin. A MovePaneCaret for the same caret change therefore has to come first,
    // or the scroll aims at the old point.
    const CSheetCaret& caret = record->GetCaret();
    const plat::gfx::Point origin{rect.Left, rect.Top};
    record->ScrollRectIntoView(caret.docX, caret.docY, rect.Width(), rect.Height(), &origin);
}

bool CPaneViewSite::GetShownPapers(int32_t& first, int32_t& last) const {
    CTileSheet* sheet = ActiveSheet();
    return sheet != nullptr && ShownPapersOf(*sheet, first, last);
}

void CPaneViewSite::InvalidatePageRect(int32_t page, const CALayoutRect& rect) {
    CTileSheet* sheet = ActiveSheet();
    if (sheet == nullptr || rect.Width() <= 0 || rect.Height() <= 0) return;
    const DrawHint hint{0, PaperOfPage(page)};
    const plat::gfx::Rect logical = GfxRectOf(rect);
    // A page without a paper passes no hint at all, rather than one naming paper -1.
    sheet->InvalidateLogical(&logical, hint.page >= 0 ? &hint : nullptr, false);
}

void CPaneViewSite::InvalidatePaper(int32_t paper, const CALayoutRect* rect) {
    CPaneManager* manager = Manager();
    if (manager == nullptr || paper < 0) return;
    const DrawHint hint{0, paper};
    const plat::gfx::Rect logical = rect != nullptr ? GfxRectOf(*rect) : plat::gfx::Rect{};
    // A null `rect` is passed on as a null rectangle, not as the empty one built above, which
    // would name an area of no size.
    for (CTileSheet* sheet : PaperSheets()) sheet->InvalidateLogical(rect != nullptr ? &logical : nullptr, &hint, false);
}

std::vector<CTileSheet*> CPaneViewSite::PaperSheets() const {
    std::vector<CTileSheet*> sheets;
    CPaneManager* manager = Manager();
    if (manager == nullptr) return sheets;
    for (CTileChild* tile : manager->GetTiles()) {
        if (CTileSheet* sheet = ImageSheetOfTile(*tile)) sheets.push_back(sheet);
    }
    // The active sheet may be of another kind than the print-image sheets gathered above. It joins
    // the list only when it is not there yet, so that InvalidatePaper does not handle one sheet
    // twice.
    if (CTileSheet* active = ActiveSheet(); active != nullptr && std::find(sheets.begin(), sheets.end(), active) == sheets.end()) {
        sheets.push_back(active);
    }
    return sheets;
}

bool CPaneViewSite::GetShownPaperRange(int32_t& first, int32_t& last) const {
    CPaneManager* manager = Manager();
    if (manager == nullptr) return false;
    // The limits start crossed, so `low > high` after the loop means that no tile showed a paper.
    // Tiles showing papers 2 to 3 and 7 to 8 give 2 to 8: the range also spans papers between them
    // that no tile shows.
    int32_t low = std::numeric_limits<int32_t>::max();
    int32_t high = std::numeric_limits<int32_t>::min();
    for (CTileChild* tile : manager->GetTiles()) {
        CTileSheet* sheet = tile->GetActiveSheet();
        int32_t a = 0;
        int32_t b = 0;
        if (sheet == nullptr || !ShownPapersOf(*sheet, a, b)) continue;
        low = std::min(low, a);
        high = std::max(high, b);
    }
    if (low > high) return false;
    first = low;
    last = high;
    return true;
}

int32_t CPaneViewSite::MultiPageNumber() const {
    const CViewSettings* settings = ActiveTileSettings();
    return settings != nullptr ? settings->GetMultiPageNumber(kTargetCurrent) : 0;
}

// The result is a position in the manager's tile list, the same numbering that ActivateTile takes
// and FindNeighbourTile returns. It holds only as long as the list keeps its order and members.
int32_t CPaneViewSite::ActiveTile() const {
    CPaneManager* manager = Manager();
    if (manager == nullptr || manager->GetActiveTile() == nullptr) return -1;
    const std::vector<CTileChild*>& tiles = manager->GetTiles();
    const auto at = std::find(tiles.begin(), tiles.end(), manager->GetActiveTile());
    return at != tiles.end() ? static_cast<int32_t>(at - tiles.begin()) : -1;
}

// ---- scrolling for the caret ----

bool CPaneViewSite::ScrollActiveSheet(bool horizontal, int32_t code) { return ScrollSheet(ActiveSheet(), horizontal, code); }

bool CPaneViewSite::ScrollOtherTile(bool horizontal, int32_t code) {
    CPaneManager* manager = Manager();
    // "The other tile" has one meaning only with exactly two tiles; with one, or with three or
    // more, nothing scrolls.
    if (manager == nullptr || manager->GetTileCount() != 2 || manager->GetActiveTile() == nullptr) return false;
    const std::vector<CTileChild*>& tiles = manager->GetTiles();
    CTileChild* other = tiles[0] == manager->GetActiveTile() ? tiles[1] : tiles[0];
    return other != nullptr && ScrollSheet(other->GetActiveSheet(), horizontal, code);
}

namespace {

// `client` is written only on success, so a caller's rectangle survives a false result.
bool SheetClient(const CTileSheet* sheet, plat::gfx::Rect& client) {
    if (sheet == nullptr || sheet->GetHandle() == 0) return false;
    const std::optional<plat::gfx::Rect> rect = plat::win::GetClientRect(sheet->GetHandle());
    if (!rect) return false;
    client = *rect;
    return true;
}

}  // namespace

bool CPaneViewSite::GetActiveSheetClient(plat::gfx::Rect& client) const { return SheetClient(ActiveSheet(), client); }

bool CPaneViewSite::GetFirstTileSheetRect(plat::gfx::Rect& client) const {
    CPaneManager* manager = Manager();
    const CTileChild* first = manager != nullptr ? manager->GetFirstTile() : nullptr;
    return first != nullptr && SheetClient(first->GetActiveSheet(), client);
}

void CPaneViewSite::StartAutoScroll(plat::win::WindowHandle sheet, plat::gfx::Point point, int32_t option) {
    // A handle that does not belong to a CTileSheet fails the cast, and the request is dropped.
    if (auto* object = dynamic_cast<CTileSheet*>(plat::win::WindowObject::FromHandle(sheet))) {
        object->AutoScrollTrack(point.x, point.y, static_cast<uint32_t>(option));
    }
}

void CPaneViewSite::StopAutoScroll(plat::win::WindowHandle sheet) {
    if (auto* object = dynamic_cast<CTileSheet*>(plat::win::WindowObject::FromHandle(sheet))) object->StopAutoScroll();
}

bool CPaneViewSite::ClientToDraft(CTileSheet& sheet, plat::gfx::Point point, int32_t& page, CALayoutPoint& out) {
    // A draft pane shows a band of one running column, scrolled anywhere along it: the point is
    // kept within the pane's client area and its logical point is the column's point.
    plat::gfx::Rect client;
    if (!SheetClient(&sheet, client)) return false;
    // Right and bottom lie just outside the client area, so the last point kept is one less: in a
    // client 0 to 800 wide, x 900 becomes 799. The inner max keeps the upper bound from falling
    // below the lower one in an empty client, which std::clamp does not allow.
    const plat::gfx::Point kept{std::clamp(point.x, client.left, std::max(client.right - 1, client.left)),
                                std::clamp(point.y, client.top, std::max(client.bottom - 1, client.top))};
    plat::gfx::Point local;
    if (sheet.DeviceToLogicalPoint(kept, local) == 0) return false;
    // Its pages are its panes: the point lies in the text of the pane's kind.
    DrawHint pane;
    sheet.GetCurrentPage(pane);
    // For a draft pane `page` receives the area of the pane, not a layout page number as in the
    // rest of ClientToPage.
    page = pane.area;
    out = {local.x, local.y};
    return true;
}

bool CPaneViewSite::ClientToPage(plat::gfx::Point point, int32_t& page, CALayoutPoint& out) const {
    CTileSheet* sheet = ActiveSheet();
    CPaneManager* manager = Manager();
    const auto* packet =
        manager != nullptr ? dynamic_cast<const CVireViewPacket*>(manager->GetDefaultPacket()) : nullptr;
    const CALayoutManager* layout = packet != nullptr ? packet->GetLayoutManager() : nullptr;
    if (sheet == nullptr || layout == nullptr) return false;
    // The draft case leaves before the page search below, so a point outside the pane is pulled
    // in, whereas in the other screen types a point that hits no page fails.
    if (ActiveTileScreenType() == kScreenDraft) return ClientToDraft(*sheet, point, page, out);
    DrawHint hint;
    if (sheet->PageAtPoint(point.x, point.y, hint) == 0) return false;
    plat::gfx::Point local;
    if (sheet->DeviceToPagePoint(&hint, point.x, point.y, local) == 0) return false;
    page = layout->PaperToPage(hint.page);
    // A paper may have no layout page. `page` has been written by then, so the outputs count only
    // when the result is true.
    if (page < 0) return false;
    const plat::gfx::Size extent = sheet->GetPageExtent(&hint);
    // The point is held inside the page: with an extent 600 wide, x 600 becomes 599. The inner max
    // gives 0 for an extent of 0.
    out = {std::clamp(local.x, 0, std::max(extent.width - 1, 0)),
           std::clamp(local.y, 0, std::max(extent.height - 1, 0))};
    return true;
}

bool CPaneViewSite::PageToClient(int32_t page, const CALayoutPoint& point, plat::gfx::Point& out) const {
    CTileSheet* sheet = ActiveSheet();
    const int32_t paper = PaperOfPage(page);
    if (sheet == nullptr || paper < 0) return false;
    DrawHint hint;
    sheet->GetCurrentPage(hint);
    // Only the paper is replaced; the area stays that of the sheet's current page. This lets a
    // page other than the current one be converted without making it current.
    hint.page = paper;
    return sheet->PageToDevicePoint(&hint, point.X, point.Y, out) != 0;
}

bool CPaneViewSite::ClientToPageOf(int32_t page, plat::gfx::Point point, CALayoutPoint& out) const {
    CTileSheet* sheet = ActiveSheet();
    const int32_t paper = PaperOfPage(page);
    if (sheet == nullptr || paper < 0) return false;
    DrawHint hint;
    sheet->GetCurrentPage(hint);
    hint.page = paper;
    plat::gfx::Point local;
    if (sheet->DeviceToPagePoint(&hint, point.x, point.y, local) == 0) return false;
    // The page is given, not searched for, and the result is not limited to its extent as in
    // ClientToPage. A point beside the page can thus yield coordinates outside it.
    out = {local.x, local.y};
    return true;
}

bool CPaneViewSite::PageToScreen(int32_t page, const CALayoutPoint& point, plat::gfx::Point& out) const {
    plat::gfx::Point client;
    CTileSheet* sheet = ActiveSheet();
    if (sheet == nullptr || !PageToClient(page, point, client)) return false;
    // PageToClient answers in the client coordinates of the active sheet, so that sheet's window,
    // not the control's, must be the base for the screen point.
    const std::optional<plat::gfx::Point> screen = plat::win::ClientToScreen(sheet->GetHandle(), client);
    if (!screen) return false;
    out = *screen;
    return true;
}

bool CPaneViewSite::GetPaneCaretScreenPoint(plat::gfx::Point& out) const {
    CActiveTileInfo* record = Record();
    CTileSheet* sheet = ActiveSheet();
    if (record == nullptr || sheet == nullptr || record->GetCaret().created == 0) return false;
    // The caret stands at its point of the sheet's current page, as MovePaneCaret put it.
    const CSheetCaret& caret = record->GetCaret();
    DrawHint hint;
    sheet->GetCurrentPage(hint);
    plat::gfx::Point device;
    // The point is converted again from docX and docY instead of being taken from devX and devY,
    // which MovePaneCaret fills only when it runs.
    if (sheet->PageToDevicePoint(&hint, caret.docX, caret.docY, device) == 0) return false;
    const std::optional<plat::gfx::Point> screen = plat::win::ClientToScreen(sheet->GetHandle(), device);
    if (!screen) return false;
    out = *screen;
    return true;
}

bool CPaneViewSite::ActivateTile(int32_t tile) {
    CPaneManager* manager = Manager();
    if (manager == nullptr || tile < 0) return false;
    const std::vector<CTileChild*>& tiles = manager->GetTiles();
    // The cast to size_t is sound only because negative numbers were turned away above; -1 would
    // otherwise become a huge index.
    if (static_cast<size_t>(tile) >= tiles.size() || tiles[static_cast<size_t>(tile)] == nullptr) return false;
    return manager->ActivateTile(tiles[static_cast<size_t>(tile)]->GetHandle()) != 0;
}

// Next and previous follow the manager's tile order and wrap round at the ends, while the four
// sideways directions search from the centre of the active tile. The result is a tile index, or -1
// when there is no neighbour.
int32_t CPaneViewSite::FindNeighbourTile(int32_t direction) const {
    CPaneManager* manager = Manager();
    CTileChild* active = manager != nullptr ? manager->GetActiveTile() : nullptr;
    if (active == nullptr) return -1;
    CTileChild* found = nullptr;
    if (direction == kTileNext || direction == kTilePrevious) {
        const int32_t forward = CPaneManager::kDirectionNext;
        const int32_t backward = forward + 1;  // any other direction steps back
        const int32_t step = direction == kTileNext ? forward : backward;
        found = manager->GetAdjacentTile(active, step);
        // With tiles A, B, C and C active, next finds nothing after C, so the loop walks back over
        // B to A and returns A. With a single tile the walk never leaves it, and the result is -1
        // rather than the tile itself.
        if (found == nullptr) {
            // Past the end the order wraps round: the far end of the list the other way.
            CTileChild* far = active;
            while (CTileChild* before = manager->GetAdjacentTile(far, step == forward ? backward : forward)) far = before;
            found = far != active ? far : nullptr;
        }
    } else {
        const plat::win::WindowHandle window = active->GetHandle();
        const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(window);
        const std::optional<plat::gfx::Point> origin = plat::win::ClientToScreen(window, {0, 0});
        if (!client || !origin) return -1;
        // The centre is in screen coordinates: a client origin at (100, 50) and a size of 400 by
        // 300 give (300, 200).
        const int32_t x = static_cast<int32_t>(origin->x + client->Width() / 2);
        const int32_t y = static_cast<int32_t>(origin->y + client->Height() / 2);
        switch (direction) {
            case kTileAbove: found = manager->FindTileAbove(x, y); break;
            case kTileBelow: found = manager->FindTileBelow(x, y); break;
            case kTileLeft: found = manager->FindTileLeft(x, y); break;
            case kTileRight: found = manager->FindTileRight(x, y); break;
            default: return -1;
        }
    }
    const std::vector<CTileChild*>& tiles = manager->GetTiles();
    const auto at = std::find(tiles.begin(), tiles.end(), found);
    // A null result from any of the searches ends here as -1.
    return found != nullptr && at != tiles.end() ? static_cast<int32_t>(at - tiles.begin()) : -1;
}

}  // namespace vlk
