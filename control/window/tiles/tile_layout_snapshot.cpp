/*
 * Records where the control's tiles and resize bars stand, carries that record through the undo
 * journal and puts the windows back from it. Take fills the entries from the live child windows,
 * WriteTo and ReadFrom turn them into journal records and back, and ApplyTo compares them with the
 * windows present at replay. Both byte directions share one set of offsets and one record order,
 * so they have to change together. ReplayTileLayout ties the steps into one undo or redo.
 */
#include "control/window/tiles/tile_layout_snapshot.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <tuple>
#include <utility>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/sheet_redraw.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/tile_resize_bar.h"
#include "platform/util/byte_order.h"
#include "platform/util/record_array.h"
#include "platform/util/saturate.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;
namespace win = plat::win;

namespace {

constexpr int32_t kNoNeighbour = -1;
// The neighbour slots: chain 2 previous and next, chain 1 previous and next.
constexpr int32_t kChainSlots[2][2] = {{2, 3}, {0, 1}};  // [chain (kFirst, kSecond)][previous, next]

// Packs the centre of the tile's window into one word, keeping 16 bits of each coordinate. A
// window from (100, 50) to (300, 150) has its centre at (200, 100) and gives (100 << 16) | 200 =
// 6553800. A null tile or a window without a rectangle gives kNoNeighbour.
int32_t PackCentre(const CTileChild* tile) {
    const std::optional<gfx::Rect> rect = tile != nullptr ? win::GetWindowRect(tile->GetHandle()) : std::nullopt;
    if (!rect) return kNoNeighbour;
    const int32_t x = rect->left + static_cast<int32_t>(rect->Width() / 2);
    const int32_t y = rect->top + static_cast<int32_t>(rect->Height() / 2);
    return static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

// The casts to int16_t bring the sign back: a y of -5 was stored as 0xFFFB and returns as -5.
// Coordinates outside -32768 to 32767 do not survive the packing.
gfx::Point UnpackCentre(int32_t packed) {
    const auto bits = static_cast<uint32_t>(packed);
    return {static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>(bits >> 16)};
}

void StoreRect(uint8_t* at, const gfx::Rect& rect) {
    plat::StoreLittle<int32_t>(at, rect.left);
    plat::StoreLittle<int32_t>(at + 4, rect.top);
    plat::StoreLittle<int32_t>(at + 8, rect.right);
    plat::StoreLittle<int32_t>(at + 12, rect.bottom);
}

gfx::Rect LoadRect(const uint8_t* at) {
    return {plat::LoadLittle<int32_t>(at), plat::LoadLittle<int32_t>(at + 4), plat::LoadLittle<int32_t>(at + 8),
            plat::LoadLittle<int32_t>(at + 12)};
}

// Within an entry the window is at offset 0, the rectangle at 4 and the four neighbours at 20, 24,
// 28 and 32, which fills the 36 bytes. ReadFrom uses the same offsets.
std::vector<uint8_t> TileBytes(const std::vector<TileLayoutTile>& tiles) {
    std::vector<uint8_t> bytes(tiles.size() * CTileLayoutSnapshot::kTileEntrySize);
    uint8_t* at = bytes.data();
    for (const TileLayoutTile& tile : tiles) {
        plat::StoreLittle<uint32_t>(at, tile.window);
        StoreRect(at + 4, tile.rect);
        for (int32_t i = 0; i < 4; ++i) plat::StoreLittle<int32_t>(at + 20 + 4 * i, tile.neighbours[i]);
        at += CTileLayoutSnapshot::kTileEntrySize;
    }
    return bytes;
}

std::vector<uint8_t> BarBytes(const std::vector<TileLayoutBar>& bars) {
    std::vector<uint8_t> bytes(bars.size() * CTileLayoutSnapshot::kBarEntrySize);
    uint8_t* at = bytes.data();
    for (const TileLayoutBar& bar : bars) {
        plat::StoreLittle<uint32_t>(at, bar.window);
        StoreRect(at + 4, bar.rect);
        at += CTileLayoutSnapshot::kBarEntrySize;
    }
    return bytes;
}

// Pops one array of `count` entries of `size` bytes (none is written for an empty array).
bool PopEntries(CUndoJournal& journal, uint32_t count, uint32_t size, std::vector<uint8_t>& bytes) {
    bytes.clear();
    // Nothing may be popped here: WriteTo leaves empty arrays out, so the next record would belong
    // to something else.
    if (count == 0) return true;
    plat::ByteArray array;
    const uint32_t length = journal.PopRecordToArray(array, 0);
    // The length has to be exactly count times size: 3 tile entries need 108 bytes. Dividing
    // avoids a 32-bit product that a large count from the header could overflow.
    if (length == 0 || length % size != 0 || length / size != count) return false;
    bytes.resize(length);
    return array.Read(0, bytes.data(), length) == length;
}

// The bounds of the control's client area and its children.
gfx::Rect ControlBounds(win::WindowHandle control) {
    // A child that sticks out enlarges the bounds: a client area 800 wide with a child reaching to
    // 820 gives a width of 820. Take and ApplyTo both measure this way, so their sizes can be
    // compared.
    gfx::Rect bounds = win::GetClientRect(control).value_or(gfx::Rect{});
    for (const win::WindowHandle child : win::GetChildren(control)) {
        if (const std::optional<gfx::Rect> rect = win::GetWindowRect(child)) {
            bounds = {std::min(bounds.left, rect->left), std::min(bounds.top, rect->top),
                      std::max(bounds.right, rect->right), std::max(bounds.bottom, rect->bottom)};
        }
    }
    return bounds;
}

template <class T>
T* ObjectOf(win::WindowHandle window) {
    return dynamic_cast<T*>(win::WindowObject::FromHandle(window));
}

}  // namespace

// The size and the maximized flag stay as they were; Take and ReadFrom set them separately.
void CTileLayoutSnapshot::Free() {
    tiles_.clear();
    horizontalBars_.clear();
    verticalBars_.clear();
}

void CTileLayoutSnapshot::Take(CPaneManager& manager) {
    Free();
    manager.PurgeHiddenResizeBars();
    const win::WindowHandle control = manager.GetControl() != nullptr ? manager.GetControl()->GetWindow() : 0;
    try {
        for (const win::WindowHandle child : win::GetChildren(control)) {
            const gfx::Rect rect = win::GetWindowRect(child).value_or(gfx::Rect{});
            if (const CTileChild* tile = ObjectOf<CTileChild>(child)) {
                TileLayoutTile entry{child, rect, {}};
                // Neighbours are kept as centres, not handles, because a tile made again during a
                // replay gets a new window. ApplyTo looks up whichever tile then lies under the
                // point.
                entry.neighbours[0] = PackCentre(tile->GetLink(TileLinkChain::kSecond, false));
                entry.neighbours[1] = PackCentre(tile->GetLink(TileLinkChain::kSecond, true));
                entry.neighbours[2] = PackCentre(tile->GetLink(TileLinkChain::kFirst, false));
                entry.neighbours[3] = PackCentre(tile->GetLink(TileLinkChain::kFirst, true));
                tiles_.push_back(entry);
            } else if (const CTileResizeBar* bar = ObjectOf<CTileResizeBar>(child)) {
                auto& bars = bar->GetOrientation() == CTileResizeBar::kVerticalBar ? verticalBars_ : horizontalBars_;
                bars.push_back({child, rect});
            }
        }
        const gfx::Rect bounds = ControlBounds(control);
        maximized_ = manager.IsMaximized() ? 1 : 0;
        width_ = plat::SaturateInt32(bounds.Width());
        height_ = plat::SaturateInt32(bounds.Height());
    } catch (const std::bad_alloc&) {
        Free();
        width_ = -1;
        height_ = -1;
    }
}

// The arrays go first and the header last. ReadFrom pops in reverse, so it meets the header, with
// the counts it needs, before the vertical bars, the horizontal bars and the tiles.
void CTileLayoutSnapshot::WriteTo(CPaneManager& manager, bool newStep) const {
    CUndoJournal* journal = manager.GetControl() != nullptr ? manager.GetControl()->GetUndoJournal() : nullptr;
    if (journal == nullptr) return;
    if (newStep) journal->StoreUndoStep();
    // A failed write clears the journal, which is all that can be done about it here.
    for (const std::vector<uint8_t>& bytes : {TileBytes(tiles_), BarBytes(horizontalBars_), BarBytes(verticalBars_)}) {
        if (!bytes.empty()) static_cast<void>(journal->AddDataRecord(bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    std::array<uint8_t, kHeaderSize> header{};
    const int32_t words[] = {maximized_,
                             width_,
                             height_,
                             static_cast<int32_t>(tiles_.size()),
                             static_cast<int32_t>(horizontalBars_.size()),
                             static_cast<int32_t>(verticalBars_.size())};
    for (size_t i = 0; i < std::size(words); ++i) plat::StoreLittle<int32_t>(header.data() + 4 * i, words[i]);
    static_cast<void>(journal->AddRecord(undo_code::kTileLayout, header.data(), kHeaderSize));
}

bool CTileLayoutSnapshot::ReadFrom(CUndoJournal& journal) {
    Free();
    std::array<uint8_t, kHeaderSize> header{};
    if (journal.PopRecordData(header.data(), kHeaderSize) != kHeaderSize) return false;
    maximized_ = plat::LoadLittle<int32_t>(header.data());
    width_ = plat::LoadLittle<int32_t>(header.data() + 4);
    height_ = plat::LoadLittle<int32_t>(header.data() + 8);
    // A negative count is read as 0, so no record is popped for that array.
    const auto count = [&header](size_t word) {
        return static_cast<uint32_t>(std::max(plat::LoadLittle<int32_t>(header.data() + 4 * word), 0));
    };
    std::vector<uint8_t> vertical;
    std::vector<uint8_t> horizontal;
    std::vector<uint8_t> tiles;
    // The entries are filled only after all three arrays have been read, so a failure here leaves
    // them empty, although the size and the maximized flag are already overwritten.
    if (!PopEntries(journal, count(5), kBarEntrySize, vertical) || !PopEntries(journal, count(4), kBarEntrySize, horizontal) ||
        !PopEntries(journal, count(3), kTileEntrySize, tiles)) {
        return false;
    }
    for (size_t at = 0; at < tiles.size(); at += kTileEntrySize) {
        TileLayoutTile entry{plat::LoadLittle<uint32_t>(&tiles[at]), LoadRect(&tiles[at + 4]), {}};
        for (int32_t i = 0; i < 4; ++i) entry.neighbours[i] = plat::LoadLittle<int32_t>(&tiles[at + 20 + 4 * i]);
        tiles_.push_back(entry);
    }
    for (auto [bytes, bars] : {std::pair{&horizontal, &horizontalBars_}, std::pair{&vertical, &verticalBars_}}) {
        for (size_t at = 0; at < bytes->size(); at += kBarEntrySize) {
            bars->push_back({plat::LoadLittle<uint32_t>(&(*bytes)[at]), LoadRect(&(*bytes)[at + 4])});
        }
    }
    return true;
}

// Works in a fixed order: move or remove what exists, rebuild the manager's list, make the missing
// tiles, join them to their chains, then make the missing bars.
int32_t CTileLayoutSnapshot::ApplyTo(CPaneManager& manager) const {
    CVireonControl* control = manager.GetControl();
    const win::WindowHandle window = control != nullptr ? control->GetWindow() : 0;
    if (window == 0) return 0;
    const gfx::Rect bounds = ControlBounds(window);
    // This check comes before any window is touched, so a mismatch leaves the tiling as it is.
    if (width_ != bounds.Width() || height_ != bounds.Height() || IsMaximized() != manager.IsMaximized()) return 0;
    // Drawing is held off while windows move, go and come. Every path from here to the end has to
    // reach the matching call that turns it on again.
    static_cast<void>(win::SendMessage(window, win::WM_SETREDRAW, 0, 0));
    std::vector<bool> tileFound(tiles_.size());
    std::vector<bool> horizontalFound(horizontalBars_.size());
    std::vector<bool> verticalFound(verticalBars_.size());
    // Moves a window held by the entries back; false when it is not among them.
    const auto restore = [](win::WindowHandle child, const auto& entries, std::vector<bool>& found) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].window != child) continue;
            // A window already in its place is not moved; one whose rectangle cannot be read
            // compares unequal and is moved.
            if (win::GetWindowRect(child) != std::optional<gfx::Rect>(entries[i].rect)) {
                static_cast<void>(win::MoveWindow(child, entries[i].rect));  // our own child: it exists
            }
            // Entries left unmarked are the ones whose windows are gone, and these are made again
            // below.
            found[i] = true;
            return true;
        }
        return false;
    };
    std::vector<win::WindowHandle> removed;
    for (const win::WindowHandle child : win::GetChildren(window)) {
        if (ObjectOf<CTileChild>(child) != nullptr) {
            if (!restore(child, tiles_, tileFound)) removed.push_back(child);
        } else if (const CTileResizeBar* bar = ObjectOf<CTileResizeBar>(child)) {
            const bool vertical = bar->GetOrientation() == CTileResizeBar::kVerticalBar;
            if (!restore(child, vertical ? verticalBars_ : horizontalBars_, vertical ? verticalFound : horizontalFound)) {
                removed.push_back(child);
            }
        }
    }
    // Destruction waits until the walk over the children has ended.
    for (const win::WindowHandle child : removed) static_cast<void>(win::DestroyWindow(child));
    manager.RebuildTileList();
    // The active tile may be among those destroyed. A replacement is chosen now because CreateTile
    // below is given the active tile.
    if (manager.GetActiveTile() == nullptr && manager.GetFirstTile() != nullptr) {
        static_cast<void>(manager.ActivateTile(manager.GetFirstTile()->GetHandle()));
    }
    // What the snapshot holds and the control lacks is made again; the tiles rejoin their
    // chains through the tiles now under their neighbours' centres.
    std::vector<std::pair<CTileChild*, const TileLayoutTile*>> made;
    for (size_t i = 0; i < tiles_.size(); ++i) {
        if (tileFound[i]) continue;
        // The new tile is paired with its entry, since its handle differs from the recorded one
        // and could not lead back to it.
        if (CTileChild* tile = manager.CreateTile(manager.GetActiveTile(), tiles_[i].rect)) made.push_back({tile, &tiles_[i]});
    }
    // All missing tiles are made before any is joined, so two remade tiles that were neighbours
    // can find each other.
    manager.RebuildTileList();
    for (const auto& [tile, entry] : made) {
        for (const TileLinkChain chain : {TileLinkChain::kFirst, TileLinkChain::kSecond}) {
            // The chain's enum value picks the row: kSecond with side 1 reads slot 1, where Take
            // put the next neighbour of that chain.
            const int32_t* slots = kChainSlots[static_cast<int32_t>(chain)];
            for (int32_t side = 0; side < 2; ++side) {
                const int32_t packed = entry->neighbours[slots[side]];
                if (packed == kNoNeighbour) continue;
                const gfx::Point at = UnpackCentre(packed);
                CTileChild* neighbour = manager.TileFromPoint(at.x, at.y);
                // The point may hit no tile, or the remade tile itself, which must not be joined
                // to itself.
                if (neighbour == nullptr || neighbour == tile) continue;
                // The previous neighbour's chain comes first, the next one's after.
                static_cast<void>(side == 0 ? manager.JoinChains(*neighbour, *tile, chain)
                                            : manager.JoinChains(*tile, *neighbour, chain));  // 0: joined already
            }
        }
    }
    for (const auto& [bars, found, vertical] : {std::tuple{&horizontalBars_, &horizontalFound, false},
                                               std::tuple{&verticalBars_, &verticalFound, true}}) {
        for (size_t i = 0; i < bars->size(); ++i) {
            if (!(*found)[i]) static_cast<void>(manager.CreateResizeBar((*bars)[i].rect, vertical));  // null: left out
        }
    }
    static_cast<void>(win::SendMessage(window, win::WM_SETREDRAW, 1, 0));
    // Turning redraw on does not repaint what changed meanwhile, so the whole tree is invalidated.
    InvalidateTree(window);
    return 1;
}

// The present layout has to be taken before ApplyTo moves anything, or the opposite step would
// record the result of the replay instead of what it replaced.
bool ReplayTileLayout(CPaneManager& manager, CUndoJournal& journal) {
    CTileLayoutSnapshot now;
    now.Take(manager);
    CTileLayoutSnapshot recorded;
    if (!recorded.ReadFrom(journal)) return false;
    // A record that was read but did not apply, for instance after the control changed size,
    // writes nothing back and still returns true.
    if (recorded.ApplyTo(manager) == 1) now.WriteTo(manager, false);
    return true;
}

}  // namespace vlk
