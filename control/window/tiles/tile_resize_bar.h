#pragma once
// The 4-pixel bars between tiles. A split makes one; dragging it moves the boundary (the tiles
// beside it shrink and grow, never below 240 pixels wide or 140 high; tiles it is dragged over
// are removed), a bar let go near the control's edge or near a parallel bar collapses or merges
// with it, and a double click sweeps the tiles beyond it away. A horizontal bar separates
// stacked tiles and moves up and down; a vertical bar separates tiles side by side and moves
// sideways. Rectangles are in the control's client coordinates.

#include <cstdint>
#include <memory>

#include "control/window/tiles/tile_split_wnd.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CTileResizeBar : public CTileSplitWnd {
public:
    // Orientations.
    static constexpr int32_t kVerticalBar = 1;
    static constexpr int32_t kHorizontalBar = 0;
    // The bar's thickness.
    static constexpr int32_t kThickness = 4;

    CTileResizeBar(int32_t orientation, CPaneManager& manager, int32_t snapDistance);

    // Makes the bar's window over `rect` in the control: 1; 0 when it cannot be made.
    [[nodiscard]] int32_t Create(const plat::gfx::Rect& rect);
    // The rectangle the bar may move in: the control's client area (with `extend`, widened to
    // every child's rectangle), across the bar limited to its own span, along it bounded by the
    // nearest parallel bars that overlap it without lying within its span.
    plat::gfx::Rect GetRange(bool extend) const;
    // Moves the bar to the place centred on (x, y) along its axis: the tiles beside it resize,
    // the tiles it sweeps over go, a bar collapsed to an edge hides. Recorded as an undo step
    // (the tile layout before it). 1 when it moved; 0 (nothing changes, nothing is recorded)
    // when a tile would fall below the least size.
    int32_t MoveTo(int32_t x, int32_t y);
    // The place the bar moves to when double-clicked: the far edge of the nearest parallel bar
    // beyond it that overlaps it, else the control's far edge.
    plat::gfx::Point GetFarExtent() const;
    // The bar's rectangle centred on (x, y) and snapped: within the snap distance of the
    // range's edge it collapses there (an empty rectangle), near a parallel bar it takes that
    // bar's place.
    plat::gfx::Rect PlaceAt(int32_t x, int32_t y) const;
    // Hides (true) or shows the bar when the state changes.
    void SetHidden(bool hidden);
    bool IsHidden() const { return hidden_; }
    int32_t GetSnapDistance() const { return snapDistance_; }
    // The bar's rectangle.
    plat::gfx::Rect GetRect() const;

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;
    std::unique_ptr<CLineTracker> CreateTracker() override;
    uint32_t SplitCursorId() const override;

private:
    // Whether a move from `old` to `now` keeps every tile beside it at the least size.
    bool CheckMinSizes(const plat::gfx::Rect& old, const plat::gfx::Rect& now) const;
    // Destroys every child of the control (but this bar) lying wholly inside `swept`.
    void AbsorbCovered(const plat::gfx::Rect& swept);
    // Moves the near edge of every child beside the bar (but parallel bars) to the new place.
    void ResizeNeighbours(const plat::gfx::Rect& old, const plat::gfx::Rect& now);
    void Paint();

    bool hidden_ = false;
    plat::gfx::Point press_;
    int32_t snapDistance_;
};

// A bar between stacked tiles (snap distance 32).
class CHorizontalResizeBar final : public CTileResizeBar {
public:
    static constexpr int32_t kSnapDistance = 32;
    explicit CHorizontalResizeBar(CPaneManager& manager) : CTileResizeBar(kHorizontalBar, manager, kSnapDistance) {}
};

// A bar between tiles side by side (snap distance 64).
class CVerticalResizeBar final : public CTileResizeBar {
public:
    static constexpr int32_t kSnapDistance = 64;
    explicit CVerticalResizeBar(CPaneManager& manager) : CTileResizeBar(kVerticalBar, manager, kSnapDistance) {}
};

}  // namespace vlk
