#pragma once
// The base of every pane of a tile (sheets, rulers, titles, separators, the link box): a child
// window of the tile with a drawing canvas, the tile's view packet and the id of the document
// sheet it serves. Positions are logical units (hundredths of a millimetre) unless named device
// coordinates; the canvas converts between the two with its origin and per-mille scale.
//
// Pane operations answer 1 for success and 0 for refusal.

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/gfx/geometry.h"
#include "platform/win/window_object.h"

namespace vlk {

class CActiveTileInfo;
class CALayoutManager;
class CRirCanvas;
class CTileChild;
class CTilePacket;
class CViewSettings;
class CVireViewPacket;
class CVireonControl;
class DrawHint;

// The sheet a pane serves unless the tile names another (the print-image sheet).
inline constexpr int32_t kDefaultPartnerId = 404;

class CTilePane : public plat::win::WindowObject {
public:
    // `packet` is the owning tile's view packet (not owned; may be null for a pane without one).
    explicit CTilePane(CVireViewPacket* packet);
    ~CTilePane() override;

    // ---- virtual operations of every pane ----
    // What the pane does when its tile's packet changed; `old` is a copy of the packet before.
    // A plain pane does nothing; 1.
    virtual int32_t OnSettingsChanged(const CTilePacket& old);
    // Invalidates a logical rectangle (null: the whole client area), then updates the window at
    // once when `update` is set. The plain pane ignores the hint.
    virtual void InvalidateLogical(const plat::gfx::Rect* rect, const DrawHint* hint, bool update);
    // A plain pane sets its canvas origin; the sheets scroll there (ScrollToSynced).
    virtual void ScrollTo(int32_t x, int32_t y, int32_t flag);
    // The canvas origin; (0, 0) without a canvas.
    virtual plat::gfx::Point GetOrigin();
    // The client size in logical units; empty without a window or canvas.
    virtual plat::gfx::Size GetClientExtent();
    // The canvas conversions; 0 (and `out` untouched) without a canvas or when they fail.
    [[nodiscard]] virtual int32_t LogicalToDeviceRect(const plat::gfx::Rect& rect, plat::gfx::Rect& out);
    [[nodiscard]] virtual int32_t LogicalToDevicePoint(plat::gfx::Point point, plat::gfx::Point& out);
    [[nodiscard]] virtual int32_t LogicalToDeviceSize(plat::gfx::Size size, plat::gfx::Size& out);
    [[nodiscard]] virtual int32_t DeviceToLogicalRect(const plat::gfx::Rect& rect, plat::gfx::Rect& out);
    [[nodiscard]] virtual int32_t DeviceToLogicalPoint(plat::gfx::Point point, plat::gfx::Point& out);
    [[nodiscard]] virtual int32_t DeviceToLogicalSize(plat::gfx::Size size, plat::gfx::Size& out);
    // The canvas's per-mille scale pair; (1000, 1000) without a canvas.
    virtual std::pair<int32_t, int32_t> GetScale();
    // The canvas's scale; 0 without a canvas.
    [[nodiscard]] virtual int32_t GetCanvasScale(int32_t& x, int32_t& y);
    // Called on every pane when the tile's element list changed; nothing here.
    virtual void OnElementsChanged();
    // Takes over the current page of the first print-image sheet among the window's children;
    // nothing here.
    virtual void SyncCurrentPage(plat::win::WindowHandle window);
    // Replaces the canvas by a new one with the same origin and scale; 0 when it cannot be made.
    [[nodiscard]] virtual int32_t RecreateCanvas();
    // ---- end of virtual operations of every pane ----

    // The control among the window's ancestors (through the control's window); null when none.
    CVireonControl* GetControl() const;
    // The tile: the direct parent window's object; null when the parent is no tile.
    CTileChild* GetTile() const;
    // The view packet's settings; null without a packet or settings.
    CViewSettings* GetViewSettings() const;
    // The layout manager the view packet refers to; null when none.
    CALayoutManager* GetLayoutManager() const;
    // The control's active-tile record; null when the pane has no control.
    CActiveTileInfo* GetActiveTileInfo() const;
    // Whether the active tile of `info` exists and its active sheet is this pane.
    bool IsActiveSheet(const CActiveTileInfo* info) const;

    CRirCanvas* GetCanvas() const { return canvas_.get(); }
    CVireViewPacket* GetViewPacket() const { return packet_; }
    int32_t GetPartnerId() const { return partnerId_; }
    void SetPartnerId(int32_t id) { partnerId_ = id; }

protected:
    // WM_PAINT of a pane that does not paint itself: PaintDefault. WM_NCDESTROY: the default
    // handling, then the canvas is deleted.
    intptr_t WindowProc(const plat::win::Message& message) override;
    // A child pane owns itself: it is deleted once its window is gone.
    void OnFinalRelease() override;
    // The client area outlined in the default pen and filled light grey (192, 192, 192), then
    // the area grown by 4 pixels at top and bottom outlined and filled white.
    void PaintDefault();

    std::unique_ptr<CRirCanvas> canvas_;

private:
    CVireViewPacket* packet_;
    int32_t partnerId_ = kDefaultPartnerId;
};

}  // namespace vlk
