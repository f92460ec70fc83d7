#pragma once
// A tile of the control: a child window of the control's window that holds a view packet and
// shows the panes the packet asks for (sheets, rulers, ruler titles, separators, scroll-bar
// columns, the link box). The tile keeps the list of pane control ids, creates, moves and
// destroys its child windows accordingly, and does so again whenever a new packet is applied.
// It also keeps the bottom ruler's element list, the reading-position memo of its print-image
// sheet, its place in the two link chains of tiles and a hold state that defers packet changes
// while the pane state is being rebuilt.
//
// A tile is a window object owned by its window: destroying the window deletes the tile. The
// tile's panes are child window objects owned the same way.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "control/view/panes/tile_packet.h"
#include "control/window/tiles/position_tip.h"
#include "control/window/tiles/ruler_element.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/gfx/geometry.h"
#include "platform/win/window_object.h"

namespace vlk {

class CTilePane;
class CTileSheet;
class CViewSettings;
class CVireonControl;
class CVireViewPacket;

// The two chains of linked tiles.
enum class TileLinkChain : int32_t { kFirst = 0, kSecond = 1 };

// Where the print-image sheet was reading when it went away, restored when it is made again.
struct TileReadingMemo {
    int32_t page = 0;
    int32_t crossPercent = 0;
    int32_t flowPercent = 0;
    int32_t viewValue = 1;
};

class CTileChild : public plat::win::WindowObject {
public:
    // The window class of tiles.
    static constexpr std::u16string_view kWindowClass = u"VlTileChild";

    CTileChild();
    // Leaves both link chains (the neighbours are linked past the tile).
    ~CTileChild() override;
    CTileChild(const CTileChild&) = delete;
    CTileChild& operator=(const CTileChild&) = delete;

    // ---- Packet and panes ----
    // The tile's packet becomes a clone of `packet` owned by the tile, the pane id list is built
    // from it and the element font is made. The list builder's result; 0 when the clone cannot
    // be made (the tile keeps its packet).
    [[nodiscard]] virtual int32_t SetPacket(const CTilePacket& packet);
    // Makes the window (kWindowClass) over `rect` in `parent` with control id `id`, then its
    // panes (`EnsurePanes`): 1; 0 when the window was not made.
    [[nodiscard]] int32_t Create(uint32_t style, const plat::gfx::Rect& rect, plat::win::WindowHandle parent,
                                 int32_t id);
    // Makes the pane of every listed id that has no window yet, scrolls the active sheet to its
    // origin again, lets it hand its scale to the rulers and updates the other panes; 1.
    virtual int32_t EnsurePanes();
    // Makes the pane of `id` over its rectangle; the window creation's result, 0 when the
    // rectangle is empty or the id makes nothing.
    [[nodiscard]] virtual int32_t CreatePane(int32_t id);
    // `PositionPane` for every listed id, in order.
    virtual void LayOutPanes();
    // Moves the pane of `id` to its rectangle, makes it when missing, destroys it when its
    // rectangle has become empty; keeps the caret in view of a moved active sheet. 0.
    virtual int32_t PositionPane(int32_t id);
    // Destroys every pane, rebuilds the id list when `recompute` is 1, and makes the panes. While
    // held, the packet the panes were made from becomes the saved packet `Release` starts from.
    virtual void RebuildPanes(int32_t recompute);
    // The rectangle of pane `id` in client coordinates (the packet decides); 1 when empty.
    virtual int32_t GetPaneRect(int32_t id, plat::gfx::Rect& rect) const;
    // Applies a new packet: the tile's packet takes its contents; then, unless the tile is held,
    // the panes are rebuilt or laid out again and told, and the caret made again. While held,
    // the packet is kept pending for `Release`. Nothing when the packet cannot be cloned.
    void ApplyViewPacket(const CTilePacket& packet);
    // Destroys every pane window (after telling the frame helper of a control parent).
    void DestroyPanes();

    CTilePacket& GetPacket() { return *packet_; }
    const CTilePacket& GetPacket() const { return *packet_; }
    // The packet as the control's view packet; null for another kind of packet.
    CVireViewPacket* GetViewPacket() const;
    const std::vector<int32_t>& GetPaneIds() const { return paneIds_; }
    // The pane window object with control id `id`; null when none.
    CTilePane* GetPane(int32_t id) const;
    // The bottom ruler shows the view's state anew (tile_child_elements.cpp); nothing without one.
    void RefreshBottomRuler() const;

    // ---- Hold state ----
    // Set while held, or while a saved or a pending packet exists.
    bool IsHeld() const;
    // Saves a clone of the packet and holds the tile: 1; 0 when already held.
    [[nodiscard]] int32_t Hold();
    // Ends the hold: when packets were applied while held, the panes change once, from the
    // packet saved at `Hold` (or at a rebuild since) to the last packet applied. 1; 0 when the
    // tile was not held.
    [[nodiscard]] int32_t Release();
    // The packets the hold keeps (saved at `Hold`, pending from later applies); null when none.
    // They name the document's objects of their time, so a replaced document rebinds them too.
    CTilePacket* GetSavedPacket() const { return savedPacket_.get(); }
    CTilePacket* GetPendingPacket() const { return pendingPacket_.get(); }

    // ---- Active sheet ----
    // Makes the sheet with `id` the active one (`sheet`, or the child with the id when null);
    // the sheet that was active releases its paint context and its canvas its fonts.
    void SetActiveSheet(int32_t id, CTileSheet* sheet);
    // The remembered active sheet, else the child with the active sheet id; null while the
    // tile has no window.
    CTileSheet* GetActiveSheet() const;
    int32_t GetActiveSheetId() const { return activeSheetId_; }

    // ---- Links, memo, restore flag ----
    CTileChild* GetLink(TileLinkChain chain, bool next) const;
    void SetLink(TileLinkChain chain, bool next, CTileChild* tile);
    // The tiles of this tile's chain from its first to its last, each once (a walk stops at a
    // tile seen before, so damaged links cannot loop); this tile alone when it is in no chain.
    std::vector<CTileChild*> GetChain(TileLinkChain chain) const;
    // Takes this tile out of one chain: its neighbours are linked past it.
    void LeaveChain(TileLinkChain chain);
    TileReadingMemo& GetReadingMemo() { return memo_; }
    // While set, a newly made print-image sheet restores its reading position from the memo.
    bool GetRestorePosition() const { return restorePosition_ != 0; }
    void SetRestorePosition(bool on) { restorePosition_ = on ? 1 : 0; }

    // ---- Bottom-ruler elements ----
    // The element (owned from now on) is inserted at `index` (clamped to the list) with the
    // bottom ruler as its owner window.
    void AddElement(std::unique_ptr<CRulerElement> element, int32_t index);
    // Deletes the element with `id`: 1; 0 when there is none.
    [[nodiscard]] int32_t RemoveElement(int32_t id);
    // The index of the first element with `id`; -1 when none.
    int32_t FindElement(int32_t id) const;
    CRulerElement* GetElement(int32_t id) const;
    // Null out of range.
    CRulerElement* GetElementAt(int32_t index) const;
    int32_t GetElementCount() const { return static_cast<int32_t>(elements_.size()); }
    // Sets the number of the element with `id` when it differs from the one shown.
    void SetElementNumber(int32_t id, int32_t number, int32_t redraw);
    // Tells every pane that the element list changed (only while the tile has a window).
    void NotifyElementsChanged();
    // The elements' font; null when it could not be made.
    const plat::gfx::Font* GetElementFont() const { return elementFont_ ? &*elementFont_ : nullptr; }

    // ---- Position tip (tile_child_position_tip.cpp) ----
    // Shows the rows or columns a ruler drag has moved by (`PositionTipText`), the tip made on
    // first use; a kind or values that name nothing delete it. A tip that cannot be made is left
    // out.
    void ShowPositionTip(int32_t kind, int32_t value, int32_t second);
    // Null while the tile shows no position tip.
    const CPositionTip* GetPositionTip() const { return positionTip_.get(); }

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;
    void OnFinalRelease() override;
    // Lays the panes out again for a new client size; the first tile to get a size becomes the
    // active tile of an active-tile record that has none.
    void OnSize(uint32_t type, int32_t cx, int32_t cy);

private:
    // The control whose window is the tile's parent; null for another parent.
    CVireonControl* GetParentControl() const;
    void MakeElementFont();
    void UnlinkFromChains();

    std::unique_ptr<CTilePacket> packet_;
    std::vector<int32_t> paneIds_;
    std::vector<std::unique_ptr<CRulerElement>> elements_;
    std::optional<plat::gfx::Font> elementFont_;
    int32_t activeSheetId_ = 404;
    // The remembered active sheet (not owned) and its window: a sheet whose window has gone is
    // no longer remembered.
    CTileSheet* activeSheet_ = nullptr;
    plat::win::WindowHandle activeSheetWindow_ = 0;
    int32_t restorePosition_ = 1;
    int32_t held_ = 0;
    std::unique_ptr<CTilePacket> pendingPacket_;
    std::unique_ptr<CTilePacket> savedPacket_;
    TileReadingMemo memo_;
    CTileChild* links_[2][2] = {};  // [chain][0 previous, 1 next]; not owned
    std::unique_ptr<CPositionTip> positionTip_;
};

// The settings of the tile's packet when it is a view packet; else (or for no tile) null.
CViewSettings* GetTileViewSettings(const CTileChild* tile);
// The settings of the window's packet when the window is a tile holding a view packet; else null.
CViewSettings* GetTileViewSettings(plat::win::WindowHandle window);
// The tile's horizontal ruler (kind 0), vertical ruler (kind 1) or footnote vertical ruler
// (any other kind); null when the tile has none.
CTilePane* GetPaneWindow(const CTileChild& tile, int32_t kind);

}  // namespace vlk
