#pragma once
// The windows the user changes the tiling with: the split boxes of the rulers (a line is
// dragged out of them into the tile, which is split where it is let go) and the resize bars
// between tiles (dragged to move the boundary). While a drag lasts the window holds the mouse
// capture, a line tracker draws the line that follows the mouse over the control, the control
// is in function mode 15 with the keyboard locked (xvlLock) and the pane manager names the
// window as its tracking split window, so that the control's confirm and cancel commands end
// the drag. Letting the button go commits the line's place (a split, a bar move).
//
// A window object owned by its window: destroying the window deletes the object.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/gfx/geometry.h"
#include "platform/win/window_object.h"

namespace vlk {

class CLineTracker;
class CPaneManager;

class CTileSplitWnd : public plat::win::WindowObject {
public:
    // The window classes of the split windows: a horizontal resize bar and the right ruler's
    // split box use the first (up-and-down cursor), the others the second.
    static constexpr std::u16string_view kVerticalClass = u"CTileVerticalBSplitWnd";
    static constexpr std::u16string_view kHorizontalClass = u"CTileHorizontalBSplitWnd";
    // The split-bar cursors: sideways and up and down.
    static constexpr uint32_t kSidewaysCursor = 30980;
    static constexpr uint32_t kUpDownCursor = 30981;
    // The function mode of a drag, and the mode a drag starts from.
    static constexpr int32_t kDragMode = 15;
    static constexpr int32_t kNormalMode = 1;

    // `orientation`: for a split box 1 the box on the vertical scroll strip (it drags a
    // horizontal line), 0 the box on the horizontal strip; for a resize bar 1 a vertical bar
    // between tiles side by side, 0 a horizontal bar between stacked tiles.
    CTileSplitWnd(int32_t orientation, CPaneManager* manager);
    ~CTileSplitWnd() override;
    CTileSplitWnd(const CTileSplitWnd&) = delete;
    CTileSplitWnd& operator=(const CTileSplitWnd&) = delete;

    int32_t GetOrientation() const { return orientation_; }
    CPaneManager* GetManager() const { return manager_; }
    // The drag's tracker; null when no drag runs.
    CLineTracker* GetTracker() const { return tracker_.get(); }
    // The control's window; 0 without one.
    plat::win::WindowHandle GetControlWindow() const;

    // Starts a drag at the mouse's place: nothing while one runs, without a control, when the
    // control is not in function mode 1, or while a window of the control waits for painting.
    void StartDrag();
    // Ends the drag: the capture goes, the line is erased and, with `confirm`, committed at the
    // mouse's place; function mode 15 goes back to the mode the drag began in (xvlLock is
    // released); the pane manager forgets the window.
    void EndDrag(bool confirm);

    // The process's split windows alive.
    static int32_t LiveCount();

protected:
    intptr_t WindowProc(const plat::win::Message& message) override;
    void OnFinalRelease() override;
    // Makes and starts the drag's tracker; null when it cannot be made.
    virtual std::unique_ptr<CLineTracker> CreateTracker() = 0;
    // The cursor over the window while no drag runs.
    virtual uint32_t SplitCursorId() const = 0;
    void SetSplitCursor() const;
    // A point of this window's client area in the control's client coordinates.
    std::optional<plat::gfx::Point> ToControl(plat::gfx::Point client) const;
    // The mouse's place in the control's client coordinates.
    std::optional<plat::gfx::Point> CursorInControl() const;
    // Drops the drag's tracker (erasing its line) and lets the capture go, committing nothing.
    void DropTracker();

private:
    int32_t orientation_;
    CPaneManager* manager_;  // not owned
    std::unique_ptr<CLineTracker> tracker_;
    int32_t savedMode_ = 0;
};

}  // namespace vlk
