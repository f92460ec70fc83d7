#pragma once
// A line that follows the mouse while something is dragged: a split line dragged from a split
// box, a resize bar moved between tiles, a draft separator. The line is drawn with an
// inverting pen on a window's client pixels, from the position P to P + (B - A); drawing it a
// second time at the same place restores the pixels, so the tracker erases the line where it
// stood before drawing it anew, and `End` erases it before the position is committed. The
// position is clamped to the clip rectangle and follows the mouse only along the axes the
// tracker was begun with. A tracker begun without a pen draws nothing and commits nothing.
// User-interface thread only; the busy flag keeps a drawing from being entered again.

#include <cstdint>

#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace vlk {

class CLineTracker {
public:
    // Axis flags: the line follows the mouse's x, or its y.
    static constexpr int32_t kFollowX = 2;
    static constexpr int32_t kFollowY = 1;

    // A tracker drawing on `window`'s client pixels (0: not known yet, `SetWindow` gives it).
    explicit CLineTracker(plat::win::WindowHandle window = 0) : window_(window) {}
    // Erases a line still shown.
    virtual ~CLineTracker();
    CLineTracker(const CLineTracker&) = delete;
    CLineTracker& operator=(const CLineTracker&) = delete;

    // Stores the pen width, axis flags, ends and clip; the line is not shown and stands at A.
    // 1; 0 when no pen of that width can be made (width below 1): the tracker then draws
    // nothing.
    virtual int32_t Begin(int32_t width, int32_t axis, plat::gfx::Point a, plat::gfx::Point b,
                          const plat::gfx::Rect& clip);
    // MoveTo the current position moved by (dx, dy).
    virtual void MoveBy(int32_t dx, int32_t dy);
    // Erases the line where it is shown, takes the constrained position and draws the line
    // there; the line is shown afterwards. Nothing without a pen or while drawing.
    virtual void MoveTo(int32_t x, int32_t y);
    // `End` at the current position.
    virtual int32_t EndHere();
    // Erases the line, drops the pen and commits (x, y) as given: 1; 0 without a pen (nothing
    // is committed).
    virtual int32_t End(int32_t x, int32_t y);
    // Draws the line when it is not shown / erases it when it is.
    virtual void Show();
    virtual void Hide();

    plat::gfx::Point GetPosition() const { return position_; }
    bool IsShown() const { return shown_; }
    bool HasPen() const { return width_ > 0; }
    const plat::gfx::Rect& GetClip() const { return clip_; }
    plat::win::WindowHandle GetWindow() const { return window_; }
    // Draws the line at the current position without changing the shown flag: a window that
    // painted over the line puts it back.
    void Redraw() const;

protected:
    // What letting the line go at (x, y) does.
    virtual void Commit(int32_t x, int32_t y) = 0;
    // The position the line takes for a mouse point: clamped to a non-empty clip, then fixed to
    // A on the axes the line does not follow.
    plat::gfx::Point Constrain(plat::gfx::Point point) const;
    // Inverts the line at the current position and flips the shown flag.
    void Flip();
    void SetWindow(plat::win::WindowHandle window) { window_ = window; }
    void SetPosition(plat::gfx::Point position) { position_ = position; }
    // New ends and clip while the line is hidden (a tracker moved to another tile).
    void SetGeometry(plat::gfx::Point a, plat::gfx::Point b, const plat::gfx::Rect& clip);
    bool IsBusy() const { return busy_; }

private:
    // The band the pen covers for the line at `at`.
    plat::gfx::Rect LineBand(plat::gfx::Point at) const;

    plat::win::WindowHandle window_;
    bool busy_ = false;
    plat::gfx::Rect clip_;
    plat::gfx::Point a_;
    plat::gfx::Point b_;
    int32_t width_ = 0;  // the pen's width; 0: no pen
    int32_t axis_ = 0;
    bool shown_ = false;
    plat::gfx::Point position_;
};

}  // namespace vlk
