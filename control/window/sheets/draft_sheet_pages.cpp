// The draft view's page operations: its panes stand where the print-image view has papers. A
// DrawHint names a pane by its kind, the current page is the tile's active text pane, and a
// point of one pane is converted through that pane's canvas and window into another's.

#include <array>
#include <optional>

#include "control/view/panes/draw_hint.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

using plat::gfx::Point;
using plat::gfx::Size;

// The control id of each pane kind, by kind.
constexpr std::array<int32_t, 8> kPaneIdsByKind = {
    kPaneDraftMain, kPaneDraftFootnote, kPaneAuxColumn,          kPaneLinePitch,
    kPaneLineNumber, kPaneFootnoteLinePitch, kPaneFootnoteLineNumber, kPaneAuxBand,
};

// The kinds a pane can be made current for: the panes that show text.
bool ShowsText(int32_t kind) { return kind == 0 || kind == 1 || kind == 2 || kind == 7; }

// A point of one window's client area in another's.
std::optional<Point> BetweenClients(plat::win::WindowHandle from, plat::win::WindowHandle to, Point point) {
    if (from == to) return point;
    const std::optional<Point> screen = plat::win::ClientToScreen(from, point);
    return screen ? plat::win::ScreenToClient(to, *screen) : std::nullopt;
}

}  // namespace

int32_t CADSheetBase::PaneIdOfKind(int32_t kind) {
    return kind >= 0 && kind < static_cast<int32_t>(kPaneIdsByKind.size()) ? kPaneIdsByKind[static_cast<size_t>(kind)] : 0;
}

CADSheetBase* CADSheetBase::PaneOfHint(const DrawHint* hint) const {
    if (hint == nullptr || hint->area == GetPaneKind()) return const_cast<CADSheetBase*>(this);
    const CTileChild* tile = GetTile();
    const int32_t id = PaneIdOfKind(hint->area);
    return tile != nullptr && id != 0 ? dynamic_cast<CADSheetBase*>(tile->GetPane(id)) : nullptr;
}

int32_t CADSheetBase::MakePaneCurrent(const DrawHint& hint) {
    CTileChild* tile = GetTile();
    const int32_t id = PaneIdOfKind(hint.area);
    if (tile == nullptr || !ShowsText(hint.area)) return 0;
    auto* pane = dynamic_cast<CTileSheet*>(tile->GetPane(id));
    if (pane == nullptr) return 0;
    // The caret goes with the active sheet of the active tile: taken down in the one it leaves,
    // made again in the one it comes to.
    CActiveTileInfo* info = GetActiveTileInfo();
    const bool movesCaret = id != tile->GetActiveSheetId() && info != nullptr && info->GetActiveTile() == tile;
    if (movesCaret) info->GetCaret().Hide();
    tile->SetActiveSheet(id, pane);
    if (movesCaret) info->GetCaret().Refresh();
    if (CTilePane* bottomRuler = tile->GetPane(kPaneBottomRuler)) bottomRuler->SetPartnerId(id);
    return 1;
}

void CADSheetBase::GetCurrentPage(DrawHint& hint) {
    hint = DrawHint{};
    const CTileChild* tile = GetTile();
    const int32_t active = tile != nullptr ? tile->GetActiveSheetId() : 0;
    if (active != kPaneDraftMain && active != kPaneDraftFootnote && active != kPaneAuxColumn && active != kPaneAuxBand) {
        return;
    }
    if (auto* sheet = dynamic_cast<CADSheetBase*>(tile->GetActiveSheet())) hint = DrawHint{sheet->GetPaneKind(), 0};
}

int32_t CADSheetBase::PageAtPoint(int32_t x, int32_t y, DrawHint& hint) {
    hint = DrawHint{};
    const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(GetHandle());
    if (!client || x < client->left || x >= client->right || y < client->top || y >= client->bottom) return 0;
    hint = DrawHint{GetPaneKind(), 0};
    return 1;
}

Size CADSheetBase::GetPageExtent(const DrawHint* hint) {
    CADSheetBase* pane = PaneOfHint(hint);
    return pane != nullptr ? pane->GetClientExtent() : Size{};
}

int32_t CADSheetBase::PageToDevicePoint(const DrawHint* hint, int32_t x, int32_t y, Point& out) {
    CADSheetBase* pane = PaneOfHint(hint);
    Point device;
    if (pane == nullptr || pane->LogicalToDevicePoint(Point{x, y}, device) == 0) return 0;
    const std::optional<Point> here = BetweenClients(pane->GetHandle(), GetHandle(), device);
    if (!here) return 0;
    out = *here;
    return 1;
}

int32_t CADSheetBase::DeviceToPagePoint(const DrawHint* hint, int32_t x, int32_t y, Point& out) {
    CADSheetBase* pane = PaneOfHint(hint);
    if (pane == nullptr) return 0;
    const std::optional<Point> there = BetweenClients(GetHandle(), pane->GetHandle(), Point{x, y});
    return there ? pane->DeviceToLogicalPoint(*there, out) : 0;
}

void CADSheetBase::CollectVisiblePages(std::vector<DrawHint>& list) { list.push_back(DrawHint{GetPaneKind(), 0}); }

}  // namespace vlk
