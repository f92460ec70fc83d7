// The pane manager's tiles: making them, activating one, finding them by position, link drags.

#include <algorithm>
#include <new>
#include <optional>

#include "control/core/shell/frame_ui_helper.h"
#include "control/core/shell/vireon_control.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/tile_packet.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/tile_list_observer.h"
#include "platform/win/input_state.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// The tiles' control ids: every tile gets the same one, as nothing looks a tile up by its id.
constexpr int32_t kTileControlId = 0;

// The tile's rectangle in screen coordinates; nothing for a tile without a window.
std::optional<plat::gfx::Rect> TileScreenRect(const CTileChild& tile) {
    // The client rectangle starts at zero, so its right and bottom are the width and height. A
    // client of 300 by 200 whose corner lies at (100, 50) on screen gives {100, 50, 400, 250}.
    const plat::win::WindowHandle window = tile.GetHandle();
    const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(window);
    if (!client) return std::nullopt;
    const std::optional<plat::gfx::Point> origin = plat::win::ClientToScreen(window, {0, 0});
    if (!origin) return std::nullopt;
    return plat::gfx::Rect{origin->x, origin->y, origin->x + client->right, origin->y + client->bottom};
}

// The tile that wins a search: `qualifies` filters, `better` tells whether a candidate beats
// the best so far (strictly, so that the first found keeps ties).
template <class Qualifies, class Better>
CTileChild* FindTileWhere(const std::vector<CTileChild*>& tiles, Qualifies qualifies, Better better) {
    CTileChild* best = nullptr;
    plat::gfx::Rect bestRect;
    for (CTileChild* tile : tiles) {
        const std::optional<plat::gfx::Rect> rect = TileScreenRect(*tile);
        // A tile without a window has no rectangle and drops out here, so the predicates see only
        // real positions.
        if (!rect || !qualifies(*rect)) continue;
        // bestRect holds nothing useful until a first tile qualifies; the null test comes first so
        // that `better` never reads it before then.
        if (best == nullptr || better(*rect, bestRect)) {
            best = tile;
            bestRect = *rect;
        }
    }
    return best;
}

}  // namespace

// The new tile takes the packet of `source`, or the default packet when there is no source. Null
// comes back when there is no control window, no packet or no memory, or when a step fails. Making
// a tile does not make it active: CreateFirstTile does that afterwards and rebuilds the tile list.
CTileChild* CPaneManager::CreateTile(CTileChild* source, const plat::gfx::Rect& rect) {
    const plat::win::WindowHandle parent = ControlWindow();
    const CTilePacket* packet = source != nullptr ? &source->GetPacket() : defaultPacket_.get();
    if (parent == 0 || packet == nullptr) return nullptr;
    auto* tile = new (std::nothrow) CTileChild();
    if (tile == nullptr) return nullptr;
    // Until its window exists the tile is ours to delete; from then on the window owns it.
    if (tile->SetPacket(*packet) == 0 ||
        tile->Create(plat::win::kStyleChild | plat::win::kStyleVisible | plat::win::kStyleClipChildren, rect, parent,
                     kTileControlId) == 0) {
        // A failed Create can still leave a window behind. That window already owns the tile, so
        // the tile must go through it; deleting it directly would leave the window with a dead
        // object.
        if (tile->GetHandle() != 0) {
            tile->DestroyWindowObject();
        } else {
            delete tile;
        }
        return nullptr;
    }
    if (source != nullptr) {
        tile->GetReadingMemo() = source->GetReadingMemo();
        tile->SetRestorePosition(source->GetRestorePosition());
    }
    // The observer hears of the tile once its memo and restore position are in place, but before
    // CreateFirstTile has made it active or rebuilt the list, so it cannot rely on either.
    if (ITileListObserver* observer = FindTileListObserver(*control_)) observer->TileCreated(*tile);
    return tile;
}

CTileChild* CPaneManager::CreateFirstTile(const plat::gfx::Rect& rect) {
    CTileChild* tile = CreateTile(nullptr, rect);
    if (tile == nullptr) return nullptr;
    activeTile_ = tile;
    // The active tile is kept twice, in activeTile_ and in the default packet's record, and both
    // must name the same tile.
    if (CActiveTileInfo* info = defaultPacket_ ? defaultPacket_->GetActiveTileInfo() : nullptr) {
        info->SetActiveTile(tile);
    }
    RebuildTileList();
    return tile;
}

void CPaneManager::DestroyAllTiles() {
    // Every stored pointer to a tile is dropped before the windows go, because a tile ends with
    // its window and code that runs during the destruction must not find a stale one.
    if (CActiveTileInfo* info = defaultPacket_ ? defaultPacket_->GetActiveTileInfo() : nullptr) {
        info->SetActiveTile(nullptr);
    }
    activeTile_ = nullptr;
    linkDragSource_ = nullptr;
    linkDragKind_ = 0;
    tiles_.clear();
    // The next window starts a new arrangement.
    maximized_ = false;
    lastWidth_ = -1;
    lastHeight_ = -1;
    layoutLeft_ = 0;
    layoutTop_ = 0;
    const plat::win::WindowHandle control = ControlWindow();
    // The top child is asked for again each time, since destroying one changes the order. The loop
    // takes any child window of the control, not only tiles. A window that refuses to go would
    // come back as the top child forever, hence the break.
    while (const plat::win::WindowHandle child = plat::win::GetTopChild(control)) {
        if (!plat::win::DestroyWindow(child)) break;
    }
}

// Accepts a tile's own window or any window inside it, such as a sheet that got the focus. Returns
// 1 when the active tile changed, and 0 when no tile matches or the tile is active already.
int32_t CPaneManager::ActivateTile(plat::win::WindowHandle window) {
    CTileChild* candidate = nullptr;
    for (CTileChild* tile : tiles_) {
        if (tile->GetHandle() == window || plat::win::IsChild(tile->GetHandle(), window)) candidate = tile;
    }
    if (candidate == nullptr || candidate == activeTile_) return 0;
    CFrameUIHelper* frames = control_ != nullptr ? control_->GetFrameUIHelper() : nullptr;
    // Both branches below run on to Resume, so each Suspend is matched; a return added between
    // them would leave the frame helper suspended.
    if (frames != nullptr) frames->Suspend();
    CActiveTileInfo* info = defaultPacket_ ? defaultPacket_->GetActiveTileInfo() : nullptr;
    CSheetCaret* saved = info != nullptr ? info->PushHistory() : nullptr;
    if (info != nullptr && saved != nullptr) {
        // The outgoing sheet is deactivated while activeTile_ still names its tile; after the
        // assignment below it could no longer be reached from here.
        if (activeTile_ != nullptr) {
            if (CTileSheet* sheet = activeTile_->GetActiveSheet()) {
                sheet->Deactivate();
                if (CRirCanvas* canvas = sheet->GetCanvas()) canvas->ReleaseFonts();
            }
        }
        activeTile_ = candidate;
        info->SwitchToTile(candidate);
        // The caret saved by the push is put back after the switch, and the entry is popped last
        // because `saved` is what that push returned.
        info->RestoreCaret(*saved);
        info->PopHistory();
    } else {
        // Without a record (or room for the copy) the tile still becomes the active one.
        activeTile_ = candidate;
        if (info != nullptr) info->SetActiveTile(candidate);
    }
    if (frames != nullptr) frames->Resume();
    return 1;
}

CTileChild* CPaneManager::FindTileAbove(int32_t x, int32_t y) const {
    // All bounds are strict, so a tile whose edge touches the point does not count. Among tiles
    // above the point the lowest top edge on screen wins: for y = 300, tiles spanning 0 to 100 and
    // 110 to 250 both qualify, and the second is taken as 110 > 0.
    return FindTileWhere(
        tiles_, [&](const plat::gfx::Rect& r) { return r.bottom < y && r.left < x && x < r.right; },
        [](const plat::gfx::Rect& r, const plat::gfx::Rect& best) { return r.top > best.top; });
}

CTileChild* CPaneManager::FindTileBelow(int32_t x, int32_t y) const {
    return FindTileWhere(
        tiles_, [&](const plat::gfx::Rect& r) { return r.top > y && r.left < x && x < r.right; },
        [](const plat::gfx::Rect& r, const plat::gfx::Rect& best) { return r.top < best.top; });
}

CTileChild* CPaneManager::FindTileLeft(int32_t x, int32_t y) const {
    // Nearness is judged by the right edge: for x = 500, a tile ending at 480 beats one ending at
    // 200.
    return FindTileWhere(
        tiles_, [&](const plat::gfx::Rect& r) { return r.right < x && r.top < y && y < r.bottom; },
        [](const plat::gfx::Rect& r, const plat::gfx::Rect& best) { return r.right > best.right; });
}

CTileChild* CPaneManager::FindTileRight(int32_t x, int32_t y) const {
    return FindTileWhere(
        tiles_, [&](const plat::gfx::Rect& r) { return r.left > x && r.top < y && y < r.bottom; },
        [](const plat::gfx::Rect& r, const plat::gfx::Rect& best) { return r.left < best.left; });
}

CTileChild* CPaneManager::TileFromPoint(int32_t x, int32_t y) const {
    for (CTileChild* tile : tiles_) {
        // A hidden tile keeps its rectangle and could cover the point on paper, so visibility is
        // checked first.
        if (!plat::win::IsWindowVisible(tile->GetHandle())) continue;
        const std::optional<plat::gfx::Rect> rect = plat::win::GetWindowRect(tile->GetHandle());
        // This tests the whole window, borders included, where the directional searches use the
        // client area. Right and bottom are excluded, so of two tiles that meet at x = 400 the
        // point 400 belongs to the right one.
        if (rect && rect->left <= x && x < rect->right && rect->top <= y && y < rect->bottom) return tile;
    }
    return nullptr;
}

void CPaneManager::StartLinkDrag(int32_t kind, CTileChild* source) {
    // Only notes the drag. The capture is not taken here, yet EndLinkDrag does nothing unless the
    // control window holds it.
    linkDragKind_ = kind;
    linkDragSource_ = source;
}

void CPaneManager::EndLinkDrag(uint32_t /*flags*/, int32_t x, int32_t y) {
    const plat::win::WindowHandle control = ControlWindow();
    if (control == 0 || plat::win::GetCapture() != control) return;
    // The source was stored when the drag began and its tile may have gone since, so HasTile is
    // asked before the pointer is dereferenced.
    if (linkDragKind_ != 0 && linkDragSource_ != nullptr && HasTile(linkDragSource_)) {
        const TileLinkChain chain = linkDragKind_ == 1 ? TileLinkChain::kFirst : TileLinkChain::kSecond;
        // The kind is already turned into a chain, so it can be cleared before the link is
        // toggled, and code run by the toggle sees no drag under way.
        linkDragKind_ = 0;
        CTileChild* target = TileFromPoint(x, y);
        if (target != nullptr) ToggleLink(*linkDragSource_, *target, chain);
    }
    linkDragKind_ = 0;
    linkDragSource_ = nullptr;
    static_cast<void>(plat::win::ReleaseCapture());  // the capture is ours, checked above
}

// Changes the default view and every tile, not just the active one.
void CPaneManager::SwitchToImageView() { SetScreenType(*this, kScreenImage); }

void CPaneManager::RefreshBottomRulers() {
    for (CTileChild* tile : tiles_) tile->RefreshBottomRuler();
}

}  // namespace vlk
