/*
 * Keeps the control's tiles as a list and sends packets, repaints, scroll commands and holds to
 * chosen sets of them. The broadcasts first let CollectTiles copy the set into a local vector, so
 * a change of the list during the loop does not upset the iteration. RebuildTileList reads the
 * list anew from the child windows and ForgetTile takes one tile out; both also clear the active
 * tile and the link-drag source when these are gone. The constructor claims the undo codes of the
 * panes and the destructor gives them back.
 */
#include "control/window/tiles/pane_manager.h"

#include <algorithm>
#include <new>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/tile_packet.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/tile_pane.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/child_wnd_iterator.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/tile_list_observer.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// Null both for a window without an object and for one of another class, so the same call serves
// as a filter and as a getter.
template <class T>
T* WindowObjectAs(plat::win::WindowHandle window) {
    return dynamic_cast<T*>(plat::win::WindowObject::FromHandle(window));
}

// Compares addresses without following them, so it may be asked about null or about a tile that is
// already destroyed.
bool ListHoldsTile(const std::vector<CTileChild*>& tiles, const CTileChild* tile) {
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

// Appends the tiles of one chain from its first tile on, each once.
void AppendChain(const CTileChild& tile, TileLinkChain chain, std::vector<CTileChild*>& tiles) {
    for (CTileChild* at : tile.GetChain(chain)) {
        // A tile in both chains comes by twice and keeps the place of its first appearance.
        if (!ListHoldsTile(tiles, at)) tiles.push_back(at);
    }
}

}  // namespace

// These checks fail the build when a code claimed by the constructor belongs to another owner.
// Each range here has its registration there, so the two lists have to change together.
static_assert(OwnsUndoCodes(UndoCodeOwner::kPaneManager, undo_code::kPaneZoom, undo_code::kPaneZoom));
static_assert(OwnsUndoCodes(UndoCodeOwner::kPaneManager, undo_code::kRankDisplayLevel, undo_code::kRankDisplayLevel));
static_assert(OwnsUndoCodes(UndoCodeOwner::kPaneManager, undo_code::kFootnotePaneChange, undo_code::kFootnotePaneChange));
static_assert(OwnsUndoCodes(UndoCodeOwner::kPaneManager, undo_code::kTileSettings, undo_code::kTileLayout));
static_assert(OwnsUndoCodes(UndoCodeOwner::kPaneManager, undo_code::kTileLinkChange, undo_code::kTileLinkChange));
static_assert(OwnsUndoCodes(UndoCodeOwner::kPaneManager, undo_code::kPickOutContents, undo_code::kPickOutContents));

CPaneManager::CPaneManager(CVireonControl* control) : control_(control) {
    CUndoJournal* journal = control_ != nullptr ? control_->GetUndoJournal() : nullptr;
    // The pane records have one owner; a second manager of the control leaves them to the first.
    if (journal != nullptr && journal->RegisterReplayHandler(undo_code::kPaneZoom, undo_code::kPaneZoom, *this)) {
        // Set only after the zoom code was granted. A manager that was refused keeps null here,
        // tries none of the other codes and has nothing to unregister.
        journal_ = journal;
        static_cast<void>(journal->RegisterReplayHandler(undo_code::kRankDisplayLevel, undo_code::kRankDisplayLevel, *this));
        static_cast<void>(journal->RegisterReplayHandler(undo_code::kFootnotePaneChange, undo_code::kFootnotePaneChange, *this));
        static_cast<void>(journal->RegisterReplayHandler(undo_code::kTileSettings, undo_code::kTileLayout, *this));
        static_cast<void>(journal->RegisterReplayHandler(undo_code::kTileLinkChange, undo_code::kTileLinkChange, *this));
        static_cast<void>(journal->RegisterReplayHandler(undo_code::kPickOutContents, undo_code::kPickOutContents, *this));
    }
}

// A set journal_ implies a control, which must still be alive at this point. The old journal is
// only compared by address until the control confirms that it is still its own.
CPaneManager::~CPaneManager() {
    // A journal that the control let go meanwhile has forgotten its handlers with itself.
    if (journal_ != nullptr && control_->GetUndoJournal() == journal_) journal_->UnregisterReplayHandler(*this);
}

plat::win::WindowHandle CPaneManager::ControlWindow() const { return control_ != nullptr ? control_->GetWindow() : 0; }

// The clone is made before the old packet is let go, so `packet` may be the default packet itself,
// and a failed clone keeps the old one.
void CPaneManager::SetDefaultPacket(const CTilePacket& packet) {
    std::unique_ptr<CTilePacket> clone = packet.Clone();
    if (clone) defaultPacket_ = std::move(clone);
}

CTilePacket* CPaneManager::GetViewPacket(int32_t selector) const {
    // As a selector, 1 means the active tile; it is not kTargetLinked, which has the same value as
    // a target.
    if (selector == 1) return activeTile_ != nullptr ? &activeTile_->GetPacket() : nullptr;
    if (selector == kTargetDefault) return defaultPacket_.get();
    return nullptr;
}

CViewSettings* CPaneManager::GetDefaultViewSettings() const {
    // The cast of a null packet gives null, so a manager without a default packet needs no test of
    // its own.
    auto* packet = dynamic_cast<CVireViewPacket*>(defaultPacket_.get());
    return packet != nullptr ? packet->GetViewSettings() : nullptr;
}

void CPaneManager::ApplyViewPacket(const CTilePacket& packet, int32_t target) {
    if (target == kTargetDefault) {
        if (defaultPacket_) {
            // Assigning in place keeps the object, so pointers handed out by GetDefaultPacket stay
            // valid; SetDefaultPacket replaces it instead.
            defaultPacket_->Assign(packet);
        } else {
            SetDefaultPacket(packet);
        }
        return;
    }
    std::vector<CTileChild*> tiles;
    CollectTiles(tiles, target);
    for (CTileChild* tile : tiles) tile->ApplyViewPacket(packet);
}

// Window 0 matches nothing, not even a tile whose own handle is 0.
CTileChild* CPaneManager::FindTile(plat::win::WindowHandle window) const {
    const auto found = std::find_if(tiles_.begin(), tiles_.end(), [window](const CTileChild* tile) {
        return tile != nullptr && window != 0 && tile->GetHandle() == window;
    });
    return found != tiles_.end() ? *found : nullptr;
}

// Works on a clone so that the rest of the tile's packet goes through ApplyViewPacket unchanged.
// The list is searched before the tile is followed, which turns away a pointer to a tile that is
// gone. A packet that is not a CVireViewPacket, or cannot be cloned, also gives 0.
int32_t CPaneManager::ApplySettingsToTile(CTileChild* tile, const CViewSettings* settings) {
    if (tile == nullptr || settings == nullptr || !ListHoldsTile(tiles_, tile)) return 0;
    std::unique_ptr<CTilePacket> clone = tile->GetPacket().Clone();
    auto* viewPacket = dynamic_cast<CVireViewPacket*>(clone.get());
    if (viewPacket == nullptr) return 0;
    viewPacket->SetViewSettings(*settings);
    tile->ApplyViewPacket(*viewPacket);
    return 1;
}

void CPaneManager::NotifyPanes(const plat::gfx::Rect* rect, const DrawHint* hint, int32_t target, int32_t update) {
    std::vector<CTileChild*> tiles;
    CollectTiles(tiles, target);
    for (CTileChild* tile : tiles) {
        if (CVireViewPacket* packet = tile->GetViewPacket(); packet != nullptr && packet->GetEditRoot() != nullptr) {
            packet->GetEditRoot()->RefreshViewFlags();
        }
        // The filter lets only CTilePane windows through, which is why the loop uses the result of
        // its cast without a null test.
        CChildWndIterator panes(tile->GetHandle(), [](plat::win::WindowHandle window) {
            return WindowObjectAs<CTilePane>(window) != nullptr;
        });
        while (const plat::win::WindowHandle window = panes.Next()) {
            WindowObjectAs<CTilePane>(window)->InvalidateLogical(rect, hint, update != 0);
        }
    }
}

void CPaneManager::BroadcastVScroll(int32_t target, int32_t code) {
    std::vector<CTileChild*> tiles;
    CollectTiles(tiles, target);
    // SendMessage returns only after the sheet has handled the command, so the tiles scroll one
    // after another, the active one first when it is in the set.
    for (CTileChild* tile : tiles) {
        if (CTileSheet* sheet = tile->GetActiveSheet()) plat::win::SendMessage(sheet->GetHandle(), plat::win::WM_VSCROLL, static_cast<uintptr_t>(code), 0);
    }
}

void CPaneManager::BroadcastHScroll(int32_t target, int32_t code) {
    std::vector<CTileChild*> tiles;
    CollectTiles(tiles, target);
    for (CTileChild* tile : tiles) {
        if (CTileSheet* sheet = tile->GetActiveSheet()) plat::win::SendMessage(sheet->GetHandle(), plat::win::WM_HSCROLL, static_cast<uintptr_t>(code), 0);
    }
}

void CPaneManager::CollectTiles(std::vector<CTileChild*>& tiles, int32_t target) const {
    tiles.clear();
    switch (target) {
        case kTargetAll: tiles = tiles_; break;
        case kTargetLinked: CollectLinkedTiles(tiles); break;
        case kTargetActive:
            if (activeTile_ != nullptr && ListHoldsTile(tiles_, activeTile_)) tiles.push_back(activeTile_);
            break;
        case kTargetOthers:
            // Without an active tile this is the whole list.
            std::copy_if(tiles_.begin(), tiles_.end(), std::back_inserter(tiles),
                         [this](const CTileChild* tile) { return tile != activeTile_; });
            break;
        default: break;
    }
    const auto active = std::find(tiles.begin(), tiles.end(), activeTile_);
    // This is a swap, not a shift: the tiles A, B, C with C active become C, B, A. The target
    // codes without tiles arrive here with an empty vector and stay empty.
    if (active != tiles.end()) std::iter_swap(tiles.begin(), active);
}

// The active tile can stand anywhere in this result, since each chain is read from its first tile.
// Only CollectTiles moves it to the front.
void CPaneManager::CollectLinkedTiles(std::vector<CTileChild*>& tiles) const {
    tiles.clear();
    if (activeTile_ == nullptr || !ListHoldsTile(tiles_, activeTile_)) return;
    AppendChain(*activeTile_, TileLinkChain::kSecond, tiles);
    AppendChain(*activeTile_, TileLinkChain::kFirst, tiles);
}

// The active tile and the link-drag source are checked after the walk by address alone, so it does
// not matter that the tiles they named may be destroyed.
void CPaneManager::RebuildTileList() {
    tiles_.clear();
    CChildWndIterator walk(ControlWindow(), [](plat::win::WindowHandle window) {
        return WindowObjectAs<CTileChild>(window) != nullptr;
    });
    while (const plat::win::WindowHandle window = walk.Next()) tiles_.push_back(WindowObjectAs<CTileChild>(window));
    // A tile that went away leaves no pointer behind.
    if (!ListHoldsTile(tiles_, activeTile_)) activeTile_ = nullptr;
    if (!ListHoldsTile(tiles_, linkDragSource_)) linkDragSource_ = nullptr;
}

void CPaneManager::ForgetTile(CTileChild* tile) {
    if (tile == nullptr) return;
    if (ITileListObserver* observer = control_ != nullptr ? FindTileListObserver(*control_) : nullptr) {
        // The observer hears of it first, while the tile is still in the list and may still be the
        // active one.
        observer->TileDestroyed(*tile);
    }
    tiles_.erase(std::remove(tiles_.begin(), tiles_.end(), tile), tiles_.end());
    if (activeTile_ == tile) activeTile_ = nullptr;
    if (linkDragSource_ == tile) linkDragSource_ = nullptr;
    // The active-tile record is reached through the default packet, so without that packet this
    // step is skipped.
    if (CActiveTileInfo* info = defaultPacket_ ? defaultPacket_->GetActiveTileInfo() : nullptr) info->ForgetTile(tile);
}

bool CPaneManager::HasTile(const CTileChild* tile) const { return tile != nullptr && ListHoldsTile(tiles_, tile); }

CTileChild* CPaneManager::GetFirstTile() const { return tiles_.empty() ? nullptr : tiles_.front(); }

CTileChild* CPaneManager::GetNextTile(const CTileChild* tile) const { return GetAdjacentTile(tile, kDirectionNext); }

// Neighbours are meant by position in the list, which follows the window order, not by place on
// the screen.
CTileChild* CPaneManager::GetAdjacentTile(const CTileChild* tile, int32_t direction) const {
    const auto at = std::find(tiles_.begin(), tiles_.end(), tile);
    if (tile == nullptr || at == tiles_.end()) return nullptr;
    if (direction == kDirectionNext) return std::next(at) != tiles_.end() ? *std::next(at) : nullptr;
    return at != tiles_.begin() ? *std::prev(at) : nullptr;
}

// Asks the windows rather than the list, so it also recognises a tile made since the last
// RebuildTileList.
bool CPaneManager::IsOwnTile(plat::win::WindowHandle window) const {
    return window != 0 && ControlWindow() != 0 && WindowObjectAs<CTileChild>(window) != nullptr &&
           plat::win::GetParent(window) == ControlWindow();
}

// The answer 1 says that the target names tiles, not that one was held: an empty set gives 1 as
// well.
int32_t CPaneManager::HoldTiles(int32_t target) {
    if (target == kTargetDefault) return 0;
    std::vector<CTileChild*> tiles;
    CollectTiles(tiles, target);
    for (CTileChild* tile : tiles) static_cast<void>(tile->Hold());  // 0: already held, which is what is asked
    return 1;
}

int32_t CPaneManager::ReleaseTiles(int32_t target) {
    if (target == kTargetDefault) return 0;
    std::vector<CTileChild*> tiles;
    CollectTiles(tiles, target);
    // The active tile, when it is in the set, is released first, as it was held first.
    for (CTileChild* tile : tiles) static_cast<void>(tile->Release());  // 0: not held, nothing to release
    return 1;
}

bool IsNormalFunctionMode(const CPaneManager* manager) {
    // The order matters: each null test guards the call that follows it.
    return manager == nullptr || manager->GetControl() == nullptr || manager->GetControl()->GetFunctionMode() == 1;
}

}  // namespace vlk
