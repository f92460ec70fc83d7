#pragma once
// The pane manager: the one object that knows the control's tiles as a list. The tiles are the
// control window's CTileChild children and their rectangles are the arrangement; the list is a
// cache of them, rebuilt (never edited) after every operation that makes or destroys tiles.
// The manager holds the default view packet that new tiles copy, remembers the active tile,
// applies packets and scroll commands to sets of tiles, finds neighbouring tiles, maximizes and
// restores the active tile and keeps the arrangement whole when the control is resized.
//
// Target sets: 0 all tiles, 1 the tiles of the active tile's two link chains (each once; the
// active tile alone when it is in no chain), 2 the active tile, 3 all tiles but the active one,
// 4 the default packet instead of any tile. A set lists tiles in list order with the active
// tile, when present, moved to the front.
//
// Everything runs on the control's user-interface thread. Operations on a manager without a
// control or on a window that is not one of its tiles answer 0 or null and change nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "control/core/shell/undo_replay_handler.h"
#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace vlk {

class CPaneStateKeeper;
class CTileChild;
class CTilePacket;
class CTileResizeBar;
class CTileSplitWnd;
class CUndoJournal;
class CViewSettings;
class CVireonControl;
enum class TileLinkChain : int32_t;
class DrawHint;

class CPaneManager : private IUndoReplayHandler {
public:
    // Target codes.
    static constexpr int32_t kTargetAll = 0;
    static constexpr int32_t kTargetLinked = 1;
    static constexpr int32_t kTargetActive = 2;
    static constexpr int32_t kTargetOthers = 3;
    static constexpr int32_t kTargetDefault = 4;
    // A first-column tile is never narrower, a first-row tile never lower.
    static constexpr int32_t kMinFirstColumnWidth = 240;
    static constexpr int32_t kMinFirstRowHeight = 140;
    // GetAdjacentTile's direction toward the end of the list.
    static constexpr int32_t kDirectionNext = 2;
    // The control's status flag that is set while a tile is maximized.
    static constexpr int32_t kStatusTileMaximized = 16;

    // An empty manager of `control` (not owned); registers itself for the journal's zoom record
    // when the control has a journal (and no other handler took it).
    explicit CPaneManager(CVireonControl* control);
    // Deletes the default packet; the tile windows die with the control's window.
    virtual ~CPaneManager();
    CPaneManager(const CPaneManager&) = delete;
    CPaneManager& operator=(const CPaneManager&) = delete;

    CVireonControl* GetControl() const { return control_; }

    // ---- Packets and broadcasts ----
    // The default packet becomes a clone of `packet`; nothing when memory runs out.
    virtual void SetDefaultPacket(const CTilePacket& packet);
    // Target 4 assigns the packet to the default packet (a clone when there is none yet); other
    // targets apply it to each tile of the set (CTileChild::ApplyViewPacket).
    virtual void ApplyViewPacket(const CTilePacket& packet, int32_t target);
    // For each tile of the set: brings the edit root object of the tile's packet in line with
    // the view, then passes (rect, hint, update) to InvalidateLogical of every pane of the tile
    // (rect: logical, null for the whole pane).
    virtual void NotifyPanes(const plat::gfx::Rect* rect, const DrawHint* hint, int32_t target, int32_t update);
    // Sends WM_VSCROLL / WM_HSCROLL (wParam `code`, lParam 0) to the active sheet of each tile
    // of the set that has one.
    virtual void BroadcastVScroll(int32_t target, int32_t code);
    virtual void BroadcastHScroll(int32_t target, int32_t code);
    // 1 the active tile's packet (null without an active tile), 4 the default packet, other
    // selectors null.
    CTilePacket* GetViewPacket(int32_t selector) const;
    CTilePacket* GetDefaultPacket() const { return defaultPacket_.get(); }
    // The view settings of the default packet when it is a CVireViewPacket, else null.
    CViewSettings* GetDefaultViewSettings() const;
    // Applies a clone of the tile's own packet carrying `settings` to the tile; 0 for a null
    // tile or settings or a foreign tile, else 1.
    int32_t ApplySettingsToTile(CTileChild* tile, const CViewSettings* settings);

    // ---- The tile list ----
    // Fills `tiles` with the set of `target` (empty for target 4 or without tiles).
    void CollectTiles(std::vector<CTileChild*>& tiles, int32_t target) const;
    // The tiles of the active tile's chains: chain 2 from its first tile, then chain 1 from its
    // first tile, each tile once; a tile in no chain contributes itself.
    void CollectLinkedTiles(std::vector<CTileChild*>& tiles) const;
    // Empties the list and appends every CTileChild child of the control window in window order.
    void RebuildTileList();
    const std::vector<CTileChild*>& GetTiles() const { return tiles_; }
    int32_t GetTileCount() const { return static_cast<int32_t>(tiles_.size()); }
    // Null when empty.
    CTileChild* GetFirstTile() const;
    // The tile after `tile`; null at the end or when `tile` is not in the list.
    CTileChild* GetNextTile(const CTileChild* tile) const;
    // kDirectionNext: the next tile in the list; any other direction the previous one; null at
    // either end (no wrap) or when `tile` is not in the list.
    CTileChild* GetAdjacentTile(const CTileChild* tile, int32_t direction) const;
    // Whether `window` is a CTileChild whose parent is the control's window.
    bool IsOwnTile(plat::win::WindowHandle window) const;
    // The tile of the list whose window is `window`; null when none (a tile gone since).
    CTileChild* FindTile(plat::win::WindowHandle window) const;
    // A tile going away (its window is being destroyed): the control's tile-list observer is
    // told, and the list, the active tile, the link drag and the active-tile record forget it.
    void ForgetTile(CTileChild* tile);
    // Destroys every child window of the control, clears the active-tile record's tile and this
    // manager's, empties the list and forgets the arrangement (size, offsets, maximized state).
    void DestroyAllTiles();

    // ---- Tiles ----
    // Makes a tile over `rect` (the control's client coordinates), makes it the active tile,
    // tells the active-tile record and rebuilds the list; null when it cannot be made.
    CTileChild* CreateFirstTile(const plat::gfx::Rect& rect);
    // Makes a tile with a copy of the source's packet (the default packet without a source)
    // over `rect`, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, copies the source's per-tile state
    // and tells the control's tile-list observer. Null when the tile cannot be made. The list is
    // not rebuilt.
    CTileChild* CreateTile(CTileChild* source, const plat::gfx::Rect& rect);
    CTileChild* GetActiveTile() const { return activeTile_; }
    // Makes the last tile that is `window` or holds it the active one, moving the caret with
    // it. 1 when the active tile changed, 0 otherwise.
    int32_t ActivateTile(plat::win::WindowHandle window);
    // The tile nearest in a direction from a screen point (strict comparisons, first found wins
    // ties); null when none.
    CTileChild* FindTileAbove(int32_t x, int32_t y) const;
    CTileChild* FindTileBelow(int32_t x, int32_t y) const;
    CTileChild* FindTileLeft(int32_t x, int32_t y) const;
    CTileChild* FindTileRight(int32_t x, int32_t y) const;
    // The first visible tile whose rectangle holds the client point; null when none.
    CTileChild* TileFromPoint(int32_t x, int32_t y) const;
    // Hold or release each tile of the set; 0 for target 4, else 1.
    int32_t HoldTiles(int32_t target);
    int32_t ReleaseTiles(int32_t target);
    // Refreshes every tile's bottom ruler.
    void RefreshBottomRulers();

    // ---- Arrangement ----
    // Keeps the arrangement whole after the control's client area became width x height: the
    // first column takes the change of width and the first row the change of height, the
    // others move; first-column tiles stay at least 240 wide and first-row tiles 140 high,
    // lying partly left of (above) the client area when it is too small. While maximized only
    // the active tile is fitted.
    void OnControlResize(int32_t width, int32_t height);
    // Maximizes the active tile over the client area, hiding the other children, and records
    // journal record 92 with 1. 0 when already maximized or with fewer than 2 tiles.
    int32_t MaximizeActiveTile();
    // Puts the active tile back, fits the arrangement to the current size, shows the other
    // children and records journal record 92 with 0. 0 when not maximized.
    int32_t RestoreTiles();
    // The replay of record 92: restores for a non-zero value, maximizes otherwise; 1.
    int32_t ReplayZoomChange(int32_t recordedState);
    // The panes' rank display level (-1: every rank): the active tile's, else the default view's.
    int32_t GetRankDisplayLevel() const;
    // Records the rank display level in the journal (record 104), before a change of it.
    void RecordRankDisplayLevel();
    // The panes' picked-out-contents value (-1: off): the active tile's, else the default view's.
    int32_t GetPickOutContents() const;
    // Records that value in the journal (record 105), before a change of it.
    void RecordPickOutContents();
    bool IsMaximized() const { return maximized_; }
    int32_t GetLayoutLeft() const { return layoutLeft_; }
    int32_t GetLayoutTop() const { return layoutTop_; }

    // ---- Splitting, resize bars and deletion (pane_manager_split.cpp) ----
    // Splits the tile at the client x (a vertical line; the new tile to the left, a vertical
    // bar between) or y (a horizontal line; the new tile above, a horizontal bar between). The
    // new tile copies the tile's packet and shows the text the tile showed at its top-left,
    // which stays put in the old tile; the layout before is recorded as an undo step. Null
    // (nothing changes) for a foreign tile, a place leaving either side narrower than 240 (lower
    // than 140), or when the tile or its bar cannot be made.
    CTileChild* SplitTileAtX(CTileChild* tile, int32_t x, int32_t y);
    CTileChild* SplitTileAtY(CTileChild* tile, int32_t x, int32_t y);
    // A vertical (snap distance 64) or horizontal (32) resize bar over `rect`; null when it
    // cannot be made.
    CTileResizeBar* CreateResizeBar(const plat::gfx::Rect& rect, bool vertical);
    // Removes the tile by moving the bar along one of its sides over it (a bar exactly as long
    // as the side first); the neighbour across the bar takes the place. 1 when a bar moved; 0
    // when no bar lies along a side (the only tile among them).
    int32_t DeleteTile(CTileChild* tile);
    // Moves the bar to its far extent, sweeping the tiles in between away.
    void CollapseBar(CTileResizeBar* bar);
    // Moves the bar to (x, y) (CTileResizeBar::MoveTo), the caret kept where it was.
    int32_t MoveBar(CTileResizeBar* bar, int32_t x, int32_t y);
    // Destroys the resize bars that a move collapsed and hid.
    void PurgeHiddenResizeBars();
    // The control's resize bars in window order.
    std::vector<CTileResizeBar*> GetResizeBars() const;

    // ---- Scroll links (pane_manager_links.cpp) ----
    // Joins `other`'s chain 1 (2) to the tile's when it is not in it yet, recording it (journal
    // record 93). 0 when either is not a tile of this manager, else 1.
    int32_t LinkTiles1(CTileChild* tile, CTileChild* other);
    int32_t LinkTiles2(CTileChild* tile, CTileChild* other);
    // Takes the tile out of chain 1 (2), recording it with the neighbour it had before it. 0 for
    // a foreign tile, else 1.
    int32_t UnlinkTile1(CTileChild* tile);
    int32_t UnlinkTile2(CTileChild* tile);
    // Every tile leaves chain 2, then chain 1. 1.
    int32_t UnlinkAllTiles();
    // Whether `other` is in the tile's chain.
    static bool IsInChain(const CTileChild& tile, const CTileChild& other, TileLinkChain chain);
    // Hangs `other`'s chain after the tile's; the joined tiles take the tile's scroll position
    // and both link boxes where the chains meet are redrawn. 1 when joined, 0 when already.
    int32_t JoinChains(CTileChild& tile, CTileChild& other, TileLinkChain chain);
    // Takes the tile out of the chain, its neighbours joined, and redraws their link boxes.
    void RemoveFromChain(CTileChild& tile, TileLinkChain chain);
    // The undo of record 93: a link is undone by taking the second tile out of the chain, a
    // release by joining the two again (each writing its own record). False when the record's
    // bytes are missing; a tile that is gone or not this manager's replays nothing.
    bool ReplayLinkChange(CUndoJournal& journal);

    // ---- Links, keepers and switches ----
    // Link-drag kind: 0 none, 1 or 2 the chain a link drag works on; its source tile.
    int32_t GetLinkDragKind() const { return linkDragKind_; }
    CTileChild* GetLinkDragSource() const { return linkDragSource_; }
    void StartLinkDrag(int32_t kind, CTileChild* source);
    // Ends a link drag at a client point while the control holds the capture: the tile there
    // leaves the source's chain when in it (the source itself when the drop is on it), else the
    // two chains are joined. Releases the capture.
    void EndLinkDrag(uint32_t flags, int32_t x, int32_t y);
    bool GetForbidJump() const { return forbidJump_; }
    void SetForbidJump(bool on) { forbidJump_ = on; }
    CTileSplitWnd* GetTrackingSplit() const { return trackingSplit_; }
    void SetTrackingSplit(CTileSplitWnd* split) { trackingSplit_ = split; }
    CPaneStateKeeper* GetStateKeeper() const { return stateKeeper_; }
    void SetStateKeeper(CPaneStateKeeper* keeper) { stateKeeper_ = keeper; }
    // SetScreenType with 1 on all tiles.
    void SwitchToImageView();

private:
    bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override;
    bool HasTile(const CTileChild* tile) const;
    // Takes `target` out of the source's chain when it is in it, else hangs the target's chain
    // after the source's.
    void ToggleLink(CTileChild& source, CTileChild& target, TileLinkChain chain);
    // SplitTileAtX (vertical) or SplitTileAtY.
    CTileChild* SplitTile(CTileChild* tile, int32_t at, bool vertical);
    // Link and unlink with their record.
    int32_t LinkTiles(CTileChild* tile, CTileChild* other, TileLinkChain chain);
    int32_t UnlinkTile(CTileChild* tile, TileLinkChain chain);
    // Re-places the edit root's caret.
    void RepositionEditCaret() const;
    // The control's window (0 without a control).
    plat::win::WindowHandle ControlWindow() const;
    // Records the zoom state in the journal (a new undo step, then record 92).
    void RecordZoom(int32_t state);
    // The replay of record 92 (ReplayZoomChange); the control's maximized flag follows the
    // state the replay leaves.
    bool ReplayZoomRecord(CUndoJournal& journal);
    // Copies the active tile's settings, sets split-button bit `on` of its current block and
    // applies the copy.
    void ApplySplitButton(bool on);

    CVireonControl* control_;
    CUndoJournal* journal_ = nullptr;  // the journal this manager replays its records for
    std::vector<CTileChild*> tiles_;
    std::unique_ptr<CTilePacket> defaultPacket_;
    CTileChild* activeTile_ = nullptr;
    int32_t linkDragKind_ = 0;
    CTileChild* linkDragSource_ = nullptr;
    int32_t lastWidth_ = -1;
    int32_t lastHeight_ = -1;
    CTileSplitWnd* trackingSplit_ = nullptr;
    bool maximized_ = false;
    plat::gfx::Rect savedRect_;
    bool savedSplitButton_ = false;
    bool forbidJump_ = false;
    CPaneStateKeeper* stateKeeper_ = nullptr;
    int32_t layoutLeft_ = 0;
    int32_t layoutTop_ = 0;
};

// Whether the split and resize windows may act: a null manager or control, or function mode 1.
bool IsNormalFunctionMode(const CPaneManager* manager);

}  // namespace vlk
