// The pane manager's scroll links between tiles: joining and releasing the two link chains,
// with their undo record (journal code 93) and its replay.

#include <algorithm>
#include <array>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/sheets/tile_pane.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Record 93: the first tile's and the second tile's windows, the chain (1 for chain 1, 0 for
// chain 2) and the kind (1 linked, 0 released).
constexpr uint32_t kLinkRecordSize = 16;
constexpr int32_t kChainWordFirst = 1;
constexpr int32_t kChainWordSecond = 0;
constexpr int32_t kLinked = 1;
constexpr int32_t kReleased = 0;

int32_t ChainWord(TileLinkChain chain) { return chain == TileLinkChain::kFirst ? kChainWordFirst : kChainWordSecond; }

void AddLinkRecord(CVireonControl* control, const CTileChild* first, const CTileChild& second, TileLinkChain chain,
                   int32_t kind) {
    CUndoJournal* journal = control != nullptr ? control->GetUndoJournal() : nullptr;
    if (journal == nullptr) return;
    std::array<uint8_t, kLinkRecordSize> data{};
    plat::StoreLittle<uint32_t>(data.data(), first != nullptr ? first->GetHandle() : 0);
    plat::StoreLittle<uint32_t>(data.data() + 4, second.GetHandle());
    plat::StoreLittle<int32_t>(data.data() + 8, ChainWord(chain));
    plat::StoreLittle<int32_t>(data.data() + 12, kind);
    // A failed write clears the journal, which is all that can be done about it here.
    static_cast<void>(journal->AddRecord(undo_code::kTileLinkChange, data.data(), kLinkRecordSize));
}

// Redraws the tile's link box at once.
void UpdateLinkBox(CTileChild* tile) {
    if (tile == nullptr) return;
    if (CTilePane* box = tile->GetPane(kPaneLinkBox)) box->InvalidateLogical(nullptr, nullptr, true);
}

}  // namespace

bool CPaneManager::IsInChain(const CTileChild& tile, const CTileChild& other, TileLinkChain chain) {
    const std::vector<CTileChild*> tiles = tile.GetChain(chain);
    return std::find(tiles.begin(), tiles.end(), &other) != tiles.end();
}

int32_t CPaneManager::JoinChains(CTileChild& tile, CTileChild& other, TileLinkChain chain) {
    if (IsInChain(tile, other, chain)) return 0;
    CTileChild* last = tile.GetChain(chain).back();
    CTileChild* first = other.GetChain(chain).front();
    last->SetLink(chain, true, first);
    first->SetLink(chain, false, last);
    // The joined tiles take the tile's place in the text.
    if (CTileSheet* sheet = tile.GetActiveSheet()) {
        const plat::gfx::Point origin = sheet->GetOrigin();
        sheet->ScrollTo(origin.x, origin.y, 0);
    }
    UpdateLinkBox(last);
    UpdateLinkBox(first);
    return 1;
}

void CPaneManager::RemoveFromChain(CTileChild& tile, TileLinkChain chain) {
    CTileChild* previous = tile.GetLink(chain, false);
    CTileChild* next = tile.GetLink(chain, true);
    tile.LeaveChain(chain);
    UpdateLinkBox(previous);
    UpdateLinkBox(next);
    UpdateLinkBox(&tile);
}

void CPaneManager::ToggleLink(CTileChild& source, CTileChild& target, TileLinkChain chain) {
    if (IsInChain(source, target, chain)) {
        RemoveFromChain(target, chain);
    } else {
        static_cast<void>(JoinChains(source, target, chain));  // not in the chain: it joins
    }
}

int32_t CPaneManager::LinkTiles(CTileChild* tile, CTileChild* other, TileLinkChain chain) {
    if (tile == nullptr || other == nullptr || !IsOwnTile(tile->GetHandle()) || !IsOwnTile(other->GetHandle())) return 0;
    if (JoinChains(*tile, *other, chain) == 1) AddLinkRecord(control_, tile, *other, chain, kLinked);
    return 1;
}

int32_t CPaneManager::UnlinkTile(CTileChild* tile, TileLinkChain chain) {
    if (tile == nullptr || !IsOwnTile(tile->GetHandle())) return 0;
    // The neighbour the undo joins the tile to again: the one before it, else the one after.
    CTileChild* neighbour = tile->GetLink(chain, false);
    if (neighbour == nullptr) neighbour = tile->GetLink(chain, true);
    if (neighbour == nullptr) return 1;  // in no chain: nothing changes, nothing to record
    RemoveFromChain(*tile, chain);
    AddLinkRecord(control_, neighbour, *tile, chain, kReleased);
    return 1;
}

int32_t CPaneManager::LinkTiles1(CTileChild* tile, CTileChild* other) { return LinkTiles(tile, other, TileLinkChain::kFirst); }

int32_t CPaneManager::LinkTiles2(CTileChild* tile, CTileChild* other) {
    return LinkTiles(tile, other, TileLinkChain::kSecond);
}

int32_t CPaneManager::UnlinkTile1(CTileChild* tile) { return UnlinkTile(tile, TileLinkChain::kFirst); }

int32_t CPaneManager::UnlinkTile2(CTileChild* tile) { return UnlinkTile(tile, TileLinkChain::kSecond); }

int32_t CPaneManager::UnlinkAllTiles() {
    const std::vector<CTileChild*> tiles = tiles_;
    for (CTileChild* tile : tiles) {
        static_cast<void>(UnlinkTile2(tile));  // our own tiles: each answers 1
        static_cast<void>(UnlinkTile1(tile));
    }
    return 1;
}

bool CPaneManager::ReplayLinkChange(CUndoJournal& journal) {
    std::array<uint8_t, kLinkRecordSize> data{};
    if (journal.PopRecordData(data.data(), kLinkRecordSize) != kLinkRecordSize) return false;
    // Tiles are named by their windows: one gone, or not this manager's, replays nothing.
    CTileChild* first = FindTile(plat::LoadLittle<uint32_t>(data.data()));
    CTileChild* second = FindTile(plat::LoadLittle<uint32_t>(data.data() + 4));
    const TileLinkChain chain =
        plat::LoadLittle<int32_t>(data.data() + 8) == kChainWordFirst ? TileLinkChain::kFirst : TileLinkChain::kSecond;
    const int32_t kind = plat::LoadLittle<int32_t>(data.data() + 12);
    if (first == nullptr || second == nullptr) return true;
    if (kind == kLinked) {
        static_cast<void>(UnlinkTile(second, chain));  // our own tile: 1
    } else {
        static_cast<void>(LinkTiles(first, second, chain));
    }
    return true;
}

}  // namespace vlk
