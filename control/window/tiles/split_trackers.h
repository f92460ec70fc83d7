#pragma once
// The line trackers of the tiling. A split tracker draws the split line over a tile, from a
// split box's drag (mouse mode) or in split mode driven by the keyboard or a program (keyboard
// mode); its commit snaps the line and splits the tile there. A bar tracker draws the line of a
// resize bar being dragged; its commit moves the bar.

#include <cstdint>

#include "control/window/tiles/line_tracker.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CPaneManager;
class CVireonControl;
class CTileChild;
class CTileResizeBar;

// Asks the host to show that a split was refused (message 0x1010C1C, button set 1).
void AskSplitRefused(CVireonControl& control);

class CSplitTracker : public CLineTracker {
public:
    // Orientation: the line runs down the tile (it splits at x) or across it (splits at y).
    static constexpr int32_t kVerticalLine = 1;
    static constexpr int32_t kHorizontalLine = 0;
    // Modes: a mouse drag from a split box; split mode from the keyboard or a program.
    static constexpr int32_t kMouseMode = 1;
    static constexpr int32_t kKeyboardMode = 2;
    // The pen's width.
    static constexpr int32_t kLineWidth = 4;
    // The mouse-mode snap: a release this close to an edge goes to the edge (and cancels).
    static constexpr int32_t kEdgeSnap = 32;

    CSplitTracker(int32_t orientation, CPaneManager& manager, CTileChild& tile, int32_t mode);
    ~CSplitTracker() override;

    // Makes the wrapper (the window the line is drawn on) and the absorber over the control and
    // begins the line over the tile: 1; 0 when they cannot be made.
    int32_t Start();
    void MoveTo(int32_t x, int32_t y) override;
    void Show() override;
    void Hide() override;
    // Whether a point (control client coordinates) lies within 2 pixels of the line.
    bool HitTest(int32_t x, int32_t y) const;
    // Moves the line to (x, y); on another tile the line first goes over to that tile.
    void SwitchTile(CTileChild& tile, int32_t x, int32_t y);
    void SwitchTileHere(CTileChild& tile);

    int32_t GetOrientation() const { return orientation_; }
    // The tracked tile; null once its window is gone.
    CTileChild* GetTile() const;
    bool TileChanged() const { return tileChanged_; }
    // The tile the last commit made; null when it split nothing.
    CTileChild* GetNewTile() const { return newTile_; }
    int32_t GetMode() const { return mode_; }

protected:
    // Snaps the place, splits the tile there and repaints; a refused split asks the host to
    // show message 0x1010C1C.
    void Commit(int32_t x, int32_t y) override;

private:
    // The tracked tile's client rectangle in the control's client coordinates.
    plat::gfx::Rect GetClip() const;
    // The line's ends: down the tile's window rectangle or across it.
    void GetEnds(plat::gfx::Point& a, plat::gfx::Point& b) const;
    // The place the line snaps to along its axis; `cancel` is set when it is let go at an edge.
    int32_t Snap(int32_t at, bool& cancel) const;
    void DeleteOverlays();
    plat::win::WindowHandle ControlWindow() const;

    int32_t orientation_;
    CPaneManager& manager_;
    plat::win::WindowHandle tile_;  // named by its window: a tile may go while the line shows
    bool tileChanged_ = false;
    CTileChild* newTile_ = nullptr;
    // The overlays' windows (their objects are the windows'); named by handle, as another
    // window's destruction may take them along.
    plat::win::WindowHandle wrapper_ = 0;
    plat::win::WindowHandle absorber_ = 0;
    int32_t mode_;
};

// The split line down a tile.
class CVSplitTracker final : public CSplitTracker {
public:
    CVSplitTracker(CPaneManager& manager, CTileChild& tile, int32_t mode)
        : CSplitTracker(kVerticalLine, manager, tile, mode) {}
};

// The split line across a tile.
class CHSplitTracker final : public CSplitTracker {
public:
    CHSplitTracker(CPaneManager& manager, CTileChild& tile, int32_t mode)
        : CSplitTracker(kHorizontalLine, manager, tile, mode) {}
};

// The line of a resize bar: a vertical bar's follows x, a horizontal bar's y.
class CBarTracker final : public CLineTracker {
public:
    // A tracker of `bar`, drawing on the control's window.
    explicit CBarTracker(CTileResizeBar& bar);
    // Begins the line along the bar, within the range the bar may move in: 1; 0 without a pen.
    int32_t Start();

protected:
    // Moves the bar (CPaneManager::MoveBar).
    void Commit(int32_t x, int32_t y) override;

private:
    CTileResizeBar& bar_;
};

}  // namespace vlk
