// Where a frame lands inside its area or page (see frame_placement_calculator.h).

#include "control/frameobjects/frame_placement_calculator.h"

#include "control/frameobjects/frame_placement.h"
#include "control/frames/doc_frame_table.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// These values must stay equal to the anchor types in CFrameSelection, since both are compared
// with what GetFrameType returns.
constexpr int16_t kPlacedAtPoint = 0;
constexpr int16_t kPlacedInArea = 1;
constexpr int16_t kPlacedOnPage = 2;
// Base positions of a page frame: against the second rectangle (the body) or the first (the paper).
constexpr int16_t kBaseSecond = 0;
constexpr int16_t kBaseFirst = 1;

}  // namespace

// Copies the settings into the members that Place and PlaceInArea work from. When it returns
// false, the members still hold the values of the frame loaded before.
bool CFramePlacementCalculator::LoadPlacement(int32_t frame) {
    if (frames_.GetFrame(frame) == nullptr) return false;
    frame_ = frame;
    type_ = frames_.GetFrameType(frame);
    hAlign_ = frames_.GetHAlign(frame);
    vAlign_ = frames_.GetVAlign(frame);
    hOffset_ = frames_.GetHOffset(frame);
    vOffset_ = frames_.GetVOffset(frame);
    frames_.GetFrameSize(frame, width_, height_);
    basePosition_ = frames_.GetPageFrameBase(frame);
    return true;
}

CALayoutRect CFramePlacementCalculator::PlaceInArea(const CALayoutRect& area, int32_t y, bool vertical) const {
    const int64_t areaWidth = int64_t{area.Right} - area.Left;
    const int64_t areaHeight = int64_t{area.Bottom} - area.Top;
    int64_t left = 0;
    int64_t top = 0;
    if (vertical) {
        // The horizontal offset and alignment belong to the direction along the line, so in
        // vertical writing they place the frame's top, with its height as the extent.
        top = frame_placement::AlignInSpan(hOffset_, area.Top, area.Bottom, height_, hAlign_);
        // Both y and the vertical offset count leftward from the area's right edge. With an area
        // 1000 wide, offset 100, y 200 and width 300, the left edge is 400 and the right edge 700.
        left = areaWidth - vOffset_ - y - width_;
    } else {
        left = frame_placement::AlignInSpan(hOffset_, area.Left, area.Right, width_, hAlign_);
        top = int64_t{y} + vOffset_;
    }
    CALayoutRect rect = frame_placement::MoveRect({0, 0, width_, height_}, left, top);
    if (frames_.MayLeaveArea(frame_)) return rect;
    // Held inside the area along the lines: back from the far edge, then forward from the near one.
    if (!vertical && rect.Top >= 0) {
        // The far edge has to be handled first so that an oversized frame ends up at the near
        // edge: 1200 wide in an area of 1000, it moves to -200 and then back to 0, overhanging at
        // the far side only.
        if (rect.Right > areaWidth) rect = frame_placement::MoveRect(rect, areaWidth - rect.Right, 0);
        if (rect.Left < 0) rect = frame_placement::MoveRect(rect, -int64_t{rect.Left}, 0);
    } else if (vertical && rect.Right <= areaWidth) {
        if (rect.Bottom > areaHeight) rect = frame_placement::MoveRect(rect, 0, areaHeight - rect.Bottom);
        if (rect.Top < 0) rect = frame_placement::MoveRect(rect, 0, -int64_t{rect.Top});
    }
    return rect;
}

int CFramePlacementCalculator::Place(const CALayoutRect& first, const CALayoutRect& second, int32_t x, int32_t y,
                                     int32_t frame, bool vertical, CALayoutRect& out) {
    // The settings are read again on each call, so one calculator can place different frames in
    // turn. On a 0 return, here or below, out is left as it was.
    if (!LoadPlacement(frame)) return 0;
    switch (type_) {
        case kPlacedAtPoint:
            out = frame_placement::PlaceAtPoint(x, y, width_, height_);
            return 1;
        case kPlacedInArea:
            out = PlaceInArea(second, y, vertical);
            return 1;
        case kPlacedOnPage: {
            if (basePosition_ != kBaseFirst && basePosition_ != kBaseSecond) return 0;
            const frame_placement::CPlacement placement{width_, height_, hOffset_, vOffset_, hAlign_, vAlign_};
            // The base position chooses only the rectangle to align in. The holding below uses the
            // first rectangle in either case, so a frame aligned to the second may still reach
            // outside that one.
            CALayoutRect rect = frame_placement::PlaceInRect(basePosition_ == kBaseFirst ? first : second, placement);
            if (!frames_.MayLeaveArea(frame)) {
                // Held inside the first rectangle, measured from its corner.
                const CALayoutRect relative = frame_placement::MoveRect(rect, -int64_t{first.Left}, -int64_t{first.Top});
                // ClampIntoArea expects an area whose corner is (0, 0), hence the shift by the
                // first rectangle's corner before it and back after it. With first spanning
                // 100-1100, a frame at 1000-1300 becomes 900-1200, is clamped to 700-1000 and
                // returns as 800-1100.
                rect = frame_placement::MoveRect(frame_placement::ClampIntoArea(relative, plat::SaturateInt32(int64_t{first.Right} - first.Left),
                                                            plat::SaturateInt32(int64_t{first.Bottom} - first.Top)),
                             first.Left, first.Top);
            }
            out = rect;
            return 1;
        }
        default:
            return 0;
    }
}

}  // namespace vlk
