#pragma once
// The geometry a feedback mark works in: points and rectangles in page coordinates (the
// layout's units) with the page they lie on, and the per-primitive record that decides on which
// page a primitive is drawn and how it is clipped.

#include <cstdint>

#include "control/view/panes/draw_hint.h"
#include "platform/gfx/geometry.h"

namespace vlk {

// A point on a page.
struct CTrackPos {
    int32_t x = 0;
    int32_t y = 0;
    DrawHint page;
};

// A primitive's record, and an area that feedback may cross: a rectangle (empty: no clipping,
// or an area without bounds) and its page.
struct CTrackShape {
    plat::gfx::Rect clip;
    DrawHint page;

    void Assign(const CTrackShape& other) { *this = other; }
    // The point's page is this page and the rectangle is empty or holds the point, edges
    // included.
    bool Contains(const CTrackPos& point) const {
        if (!page.Equals(point.page)) return false;
        if (clip.IsEmpty()) return true;
        return point.x >= clip.left && point.x <= clip.right && point.y >= clip.top && point.y <= clip.bottom;
    }
};

}  // namespace vlk
