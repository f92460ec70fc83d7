// The pane manager's splitting of tiles, its resize bars and the deletion of tiles.

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/tile_layout_snapshot.h"
#include "control/window/tiles/tile_resize_bar.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;
namespace win = plat::win;

namespace {

// Half a bar's thickness: the bar is centred on the split line.
constexpr int32_t kHalfBar = CTileResizeBar::kThickness / 2;
// The rulers of a new tile that are refreshed once it shows its text.
constexpr int32_t kRefreshedRulers[] = {kPaneHRuler, kPaneVRuler, kPaneFootnoteVRuler};
// The side of a tile a bar lies along (DeleteTile's scores), and the bonus of a bar exactly as
// long as the side.
constexpr int32_t kBarOnLeft = 1;
constexpr int32_t kBarAbove = 2;
constexpr int32_t kBarOnRight = 3;
constexpr int32_t kBarBelow = 4;
constexpr int32_t kExactLength = 256;

// How a bar lies along one of the tile's sides: 0 when it does not lie within one.
int32_t BarScore(const CTileResizeBar& bar, const gfx::Rect& tile) {
    const gfx::Rect b = bar.GetRect();
    int32_t side = 0;
    bool within = false;
    bool exact = false;
    if (bar.GetOrientation() == CTileResizeBar::kVerticalBar) {
        side = b.right == tile.left ? kBarOnLeft : b.left == tile.right ? kBarOnRight : 0;
        within = b.top >= tile.top && b.bottom <= tile.bottom;
        exact = b.top == tile.top && b.bottom == tile.bottom;
    } else {
        side = b.bottom == tile.top ? kBarAbove : b.top == tile.bottom ? kBarBelow : 0;
        within = b.left >= tile.left && b.right <= tile.right;
        exact = b.left == tile.left && b.right == tile.right;
    }
    if (side == 0 || !within) return 0;
    return side + (exact ? kExactLength : 0);
}

}  // namespace

std::vector<CTileResizeBar*> CPaneManager::GetResizeBars() const {
    std::vector<CTileResizeBar*> bars;
    for (const win::WindowHandle window : win::GetChildren(ControlWindow())) {
        if (auto* bar = dynamic_cast<CTileResizeBar*>(win::WindowObject::FromHandle(window))) bars.push_back(bar);
    }
    return bars;
}

void CPaneManager::PurgeHiddenResizeBars() {
    for (CTileResizeBar* bar : GetResizeBars()) {
        if (bar->IsHidden()) bar->DestroyWindowObject();
    }
}

CTileResizeBar* CPaneManager::CreateResizeBar(const gfx::Rect& rect, bool vertical) {
    // Ours until its window exists (also when making it throws); from then on the window's.
    std::unique_ptr<CTileResizeBar> bar(vertical
                                            ? static_cast<CTileResizeBar*>(new (std::nothrow) CVerticalResizeBar(*this))
                                            : static_cast<CTileResizeBar*>(new (std::nothrow) CHorizontalResizeBar(*this)));
    if (bar == nullptr || bar->Create(rect) == 0) return nullptr;
    return bar.release();
}

CTileChild* CPaneManager::SplitTileAtX(CTileChild* tile, int32_t x, int32_t /*y*/) { return SplitTile(tile, x, true); }

CTileChild* CPaneManager::SplitTileAtY(CTileChild* tile, int32_t /*x*/, int32_t y) { return SplitTile(tile, y, false); }

CTileChild* CPaneManager::SplitTile(CTileChild* tile, int32_t at, bool vertical) {
    PurgeHiddenResizeBars();
    if (tile == nullptr || !IsOwnTile(tile->GetHandle())) return nullptr;
    const std::optional<gfx::Rect> found = win::GetWindowRect(tile->GetHandle());
    if (!found) return nullptr;
    const gfx::Rect r = *found;
    const int32_t least = vertical ? kMinFirstColumnWidth : kMinFirstRowHeight;
    const int64_t start = vertical ? r.left : r.top;
    const int64_t end = vertical ? r.right : r.bottom;
    if (at < start + least || at > end - least) return nullptr;
    CTileLayoutSnapshot before;
    before.Take(*this);
    // Read before the new tile exists: making it scrolls the tiles it is linked with.
    CTileSheet* oldSheet = tile->GetActiveSheet();
    const std::optional<gfx::Point> origin =
        oldSheet != nullptr ? std::optional<gfx::Point>(oldSheet->GetOrigin()) : std::nullopt;

    const gfx::Rect newRect = vertical ? gfx::Rect{r.left, r.top, at - kHalfBar, r.bottom}
                                       : gfx::Rect{r.left, r.top, r.right, at - kHalfBar};
    const gfx::Rect barRect = vertical ? gfx::Rect{at - kHalfBar, r.top, at + kHalfBar, r.bottom}
                                       : gfx::Rect{r.left, at - kHalfBar, r.right, at + kHalfBar};
    const gfx::Rect oldRect = vertical ? gfx::Rect{at + kHalfBar, r.top, r.right, r.bottom}
                                       : gfx::Rect{r.left, at + kHalfBar, r.right, r.bottom};
    CTileChild* made = CreateTile(tile, newRect);
    if (made == nullptr) return nullptr;
    if (CreateResizeBar(barRect, vertical) == nullptr) {
        made->DestroyWindowObject();
        RebuildTileList();
        return nullptr;
    }
    before.WriteTo(*this, true);
    RebuildTileList();

    // The text at the old tile's top-left goes to the new tile's top-left and stays where it
    // was on the screen in the old tile (scroll positions are the sheets' pixels).
    static_cast<void>(win::MoveWindow(tile->GetHandle(), oldRect));  // our own child: it exists
    CTileSheet* newSheet = made->GetActiveSheet();
    if (origin) {
        if (newSheet != nullptr) newSheet->ScrollTo(origin->x, origin->y, 0);
        oldSheet->ScrollTo(vertical ? origin->x + (oldRect.left - r.left) : origin->x,
                           vertical ? origin->y : origin->y + (oldRect.top - r.top), 0);
    }
    if (newSheet != nullptr) newSheet->SyncCurrentPage(tile->GetHandle());
    for (const int32_t id : kRefreshedRulers) {
        if (CTilePane* ruler = made->GetPane(id)) ruler->InvalidateLogical(nullptr, nullptr, false);
    }
    return made;
}

int32_t CPaneManager::DeleteTile(CTileChild* tile) {
    PurgeHiddenResizeBars();
    if (tile == nullptr || !IsOwnTile(tile->GetHandle())) return 0;
    const std::optional<gfx::Rect> found = win::GetWindowRect(tile->GetHandle());
    if (!found) return 0;
    const gfx::Rect r = *found;
    CTileResizeBar* best = nullptr;
    int32_t bestScore = 0;
    for (CTileResizeBar* bar : GetResizeBars()) {
        const int32_t score = BarScore(*bar, r);
        if (score > bestScore) {
            best = bar;
            bestScore = score;
        }
    }
    if (best == nullptr) return 0;
    const int32_t midX = r.left + static_cast<int32_t>(r.Width() / 2);
    const int32_t midY = r.top + static_cast<int32_t>(r.Height() / 2);
    switch (bestScore % kExactLength) {
        case kBarOnLeft: static_cast<void>(MoveBar(best, r.right + kHalfBar, midY)); break;
        case kBarOnRight: static_cast<void>(MoveBar(best, r.left - kHalfBar, midY)); break;
        case kBarAbove: static_cast<void>(MoveBar(best, midX, r.bottom + kHalfBar)); break;
        default: static_cast<void>(MoveBar(best, midX, r.top - kHalfBar)); break;
    }
    RebuildTileList();
    RepositionEditCaret();
    return 1;
}

void CPaneManager::CollapseBar(CTileResizeBar* bar) {
    if (bar == nullptr) return;
    const gfx::Point far = bar->GetFarExtent();
    static_cast<void>(MoveBar(bar, far.x, far.y));
    RebuildTileList();
}

int32_t CPaneManager::MoveBar(CTileResizeBar* bar, int32_t x, int32_t y) {
    if (bar == nullptr || bar->GetManager() != this) return 0;
    // The caret record of the active tile is carried over the move.
    CActiveTileInfo* info = defaultPacket_ ? defaultPacket_->GetActiveTileInfo() : nullptr;
    CSheetCaret* saved = info != nullptr ? info->PushHistory() : nullptr;
    const int32_t moved = bar->MoveTo(x, y);
    if (saved != nullptr) {
        info->RestoreCaret(*saved);
        info->PopHistory();
    }
    return moved;
}

void CPaneManager::RepositionEditCaret() const {
    CEditPublic* root = control_ != nullptr ? FindEditRoot(*control_) : nullptr;
    if (root != nullptr) static_cast<void>(root->GetCaret().Reposition());  // no caret to place is fine
}

}  // namespace vlk
