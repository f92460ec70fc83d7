#pragma once
// The line that follows the mouse while a bar between panes is dragged: an inverted band of a
// pen's width drawn on a window's client pixels (the tile's), clipped to a rectangle. A
// horizontal line runs along a bar's top edge and moves up and down; a vertical one runs along
// its left edge and moves sideways. Drawing it twice at one place restores the pixels, so the
// tracker erases the line where it stood before drawing it anew and when it finishes.

#include <cstdint>

#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace vlk {

class CResizeLineTracker {
public:
    enum class Orientation : int32_t {
        kHorizontal = 1,  // a line from left to right, moved up and down
        kVertical = 2,    // a line from top to bottom, moved sideways
    };

    // The line of `width` pixels from `from` to `to` (client coordinates of `window`, a
    // horizontal line at from.y, a vertical one at from.x), drawn at once, clipped to `clip`.
    CResizeLineTracker(plat::win::WindowHandle window, Orientation orientation, plat::gfx::Point from,
                       plat::gfx::Point to, int32_t width, const plat::gfx::Rect& clip);
    ~CResizeLineTracker();
    CResizeLineTracker(const CResizeLineTracker&) = delete;
    CResizeLineTracker& operator=(const CResizeLineTracker&) = delete;

    // The line moves to the point's y (horizontal) or x (vertical).
    void Move(plat::gfx::Point point);
    // The line is erased; the tracker draws nothing more. Answers the point's y (horizontal) or
    // x (vertical), where the bar was let go.
    int32_t Finish(plat::gfx::Point point);
    // Where the line stands now (y or x).
    int32_t Position() const { return position_; }

private:
    // Inverts the band of the line at `position`.
    void Invert(int32_t position) const;

    plat::win::WindowHandle window_;
    Orientation orientation_;
    plat::gfx::Point from_;
    plat::gfx::Point to_;
    int32_t width_;
    plat::gfx::Rect clip_;
    int32_t position_;
    bool shown_ = false;
};

}  // namespace vlk
