/*
 * Shows a dragged line by inverting a band of window pixels, so each drawing has to be undone by
 * an identical one. Flip does both and toggles the shown flag; position, ends and width may
 * therefore change only while the line is hidden. Begin stores the geometry, MoveTo erases,
 * constrains and draws again, and End erases, drops the pen and hands the point to the derived
 * class's Commit.
 */
#include "control/window/tiles/line_tracker.h"

#include <algorithm>

#include "control/window/sheets/ruler_pixels.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// Clears a flag when a drawing ends, also by an exception.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

CLineTracker::~CLineTracker() {
    if (shown_) Flip();
}

int32_t CLineTracker::Begin(int32_t width, int32_t axis, gfx::Point a, gfx::Point b, const gfx::Rect& clip) {
    // The old line goes first, while the old width and ends still describe the pixels it inverted.
    if (shown_) Flip();
    width_ = std::max(width, 0);
    axis_ = axis;
    a_ = a;
    b_ = b;
    clip_ = clip;
    position_ = a;
    busy_ = false;
    return HasPen() ? 1 : 0;
}

void CLineTracker::MoveBy(int32_t dx, int32_t dy) {
    MoveTo(plat::SaturateInt32(int64_t{position_.x} + dx), plat::SaturateInt32(int64_t{position_.y} + dy));
}

void CLineTracker::MoveTo(int32_t x, int32_t y) {
    if (!HasPen() || busy_) return;
    const BusyScope busy(busy_);
    if (shown_) Flip();
    position_ = Constrain({x, y});
    Flip();
}

int32_t CLineTracker::EndHere() { return End(position_.x, position_.y); }

int32_t CLineTracker::End(int32_t x, int32_t y) {
    if (!HasPen()) return 0;
    Hide();
    // The pen is dropped before Commit, so a MoveTo or a second End called from within it does
    // nothing.
    width_ = 0;
    Commit(x, y);
    return 1;
}

void CLineTracker::Show() {
    if (!shown_ && HasPen()) Flip();
}

void CLineTracker::Hide() {
    if (shown_) Flip();
}

void CLineTracker::Redraw() const {
    if (HasPen()) InvertWindowPixels(window_, {LineBand(position_)});
}

gfx::Point CLineTracker::Constrain(gfx::Point point) const {
    if (!clip_.IsEmpty()) {
        // The right and bottom edges are themselves allowed positions.
        point.x = std::clamp(point.x, clip_.left, std::max(clip_.left, clip_.right));
        point.y = std::clamp(point.y, clip_.top, std::max(clip_.top, clip_.bottom));
    }
    // This comes after the clamping, so a fixed axis keeps A's coordinate even where A lies
    // outside the clip.
    if ((axis_ & kFollowX) == 0) point.x = a_.x;
    if ((axis_ & kFollowY) == 0) point.y = a_.y;
    return point;
}

void CLineTracker::Flip() {
    InvertWindowPixels(window_, {LineBand(position_)});
    shown_ = !shown_;
}

void CLineTracker::SetGeometry(gfx::Point a, gfx::Point b, const gfx::Rect& clip) {
    a_ = a;
    b_ = b;
    clip_ = clip;
}

// A vertical line from (100, 0) to (100, 300) with width 5 has half 2 and covers x 98 to 103 and y
// 0 to 300. Adding the full width to the near edge keeps odd widths whole. The sums are 64-bit and
// saturate only at the end.
gfx::Rect CLineTracker::LineBand(gfx::Point at) const {
    // The pen is centred on the line: half its width on either side.
    const int64_t endX = int64_t{at.x} + (int64_t{b_.x} - a_.x);
    const int64_t endY = int64_t{at.y} + (int64_t{b_.y} - a_.y);
    const int64_t half = width_ / 2;
    const int64_t left = std::min<int64_t>(at.x, endX);
    const int64_t top = std::min<int64_t>(at.y, endY);
    const int64_t right = std::max<int64_t>(at.x, endX);
    const int64_t bottom = std::max<int64_t>(at.y, endY);
    const bool vertical = right == left;
    return gfx::Rect{plat::SaturateInt32(vertical ? left - half : left),
                     plat::SaturateInt32(vertical ? top : top - half),
                     plat::SaturateInt32(vertical ? left - half + width_ : right),
                     plat::SaturateInt32(vertical ? bottom : top - half + width_)};
}

}  // namespace vlk
