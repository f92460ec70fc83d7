/*
 * Draws a drag line by inverting a band of window pixels and erases it by inverting the same band
 * again. The constructor draws the line, Move erases and redraws it, and Finish or else the
 * destructor takes it away. shown_ records whether a band is on screen, so each drawing is matched
 * by one erasing, provided nothing else repaints those pixels meanwhile.
 */
#include "control/window/sheets/resize_line_tracker.h"

#include <algorithm>

#include "control/window/sheets/ruler_pixels.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace gfx = plat::gfx;

CResizeLineTracker::CResizeLineTracker(plat::win::WindowHandle window, Orientation orientation, gfx::Point from,
                                       gfx::Point to, int32_t width, const gfx::Rect& clip)
    : window_(window),
      orientation_(orientation),
      from_(from),
      to_(to),
      width_(std::max(width, 1)),
      clip_(clip),
      position_(orientation == Orientation::kHorizontal ? from.y : from.x) {
    Invert(position_);
    shown_ = true;
}

CResizeLineTracker::~CResizeLineTracker() {
    if (shown_) Invert(position_);
}

void CResizeLineTracker::Move(gfx::Point point) {
    if (!shown_) return;
    const int32_t position = orientation_ == Orientation::kHorizontal ? point.y : point.x;
    // Without a change of position the line would be erased and redrawn for nothing and could
    // flicker.
    if (position == position_) return;
    // The old band has to go before position_ changes, since Invert needs the old place to restore
    // its pixels.
    Invert(position_);
    position_ = position;
    Invert(position_);
}

int32_t CResizeLineTracker::Finish(gfx::Point point) {
    if (shown_) Invert(position_);
    // Keeps the destructor from inverting the band again, which would leave a line behind.
    shown_ = false;
    position_ = orientation_ == Orientation::kHorizontal ? point.y : point.x;
    return position_;
}

void CResizeLineTracker::Invert(int32_t position) const {
    // The band is centred on the line, half the pen on each side.
    const int32_t before = plat::SaturateInt32(int64_t{position} - width_ / 2);
    // A width of 5 at position 100 covers 98 to 102, and a width of 4 covers 98 to 101.
    const int32_t after = plat::SaturateInt32(int64_t{before} + width_);
    const gfx::Rect line = orientation_ == Orientation::kHorizontal
                               ? gfx::Rect{std::min(from_.x, to_.x), before, std::max(from_.x, to_.x), after}
                               : gfx::Rect{before, std::min(from_.y, to_.y), after, std::max(from_.y, to_.y)};
    InvertWindowPixels(window_, {line.Intersect(clip_)});
}

}  // namespace vlk
