// A frame's shape in its own coordinates: the span of a line it keeps free of text, its hit
// test and its clipping.
#include <algorithm>

#include "control/frames/doc_frame.h"

namespace vlk {

// Returns 0, leaving start and end untouched, when the frame's shape misses the line or text runs
// through the frame. Otherwise the span is measured along x for a horizontal line and along y for
// any other.
int32_t CDocFrame::GetBlockedSpan(bool horizontal, const FrameRect& line, int32_t& start, int32_t& end) const {
    FrameRect reduced = GetLocalRect();
    if (ClipToShape(reduced, line) == 0) return 0;
    const int64_t lineStart = horizontal ? line.left : line.top;
    const int64_t lineEnd = horizontal ? line.right : line.bottom;
    // 64-bit so that a margin cannot overflow the span
    int64_t from = horizontal ? reduced.left : reduced.top;
    int64_t to = horizontal ? reduced.right : reduced.bottom;
    from -= props_.TextMargin;
    to += props_.TextMargin;
    switch (props_.TextAlign) {
        case kWrapAutomatic:
            if (props_.HAlign == 1 || from - lineStart >= lineEnd - to) {
                to = lineEnd;
            } else {
                from = lineStart;
            }
            break;
        case kWrapBefore:
            to = lineEnd;
            break;
        case kWrapAfter:
            from = lineStart;
            break;
        case kWrapThrough:
            return 0;
        case kWrapNone:
            from = lineStart;
            to = lineEnd;
            break;
        default:
            break;
    }
    // The max and min keep the bounds ordered even for a line whose end lies before its start, as
    // std::clamp requires. Clamped to 32-bit line ends, both casts are lossless.
    start = static_cast<int32_t>(std::clamp(from, lineStart, std::max(lineStart, lineEnd)));
    end = static_cast<int32_t>(std::clamp(to, std::min(lineStart, lineEnd), lineEnd));
    return 1;
}

int32_t CDocFrame::IsNearBorder(const FramePoint& point) const {
    const int64_t x = point.x;
    const int64_t y = point.y;
    const bool inside = x >= kBorderReach && x < int64_t{props_.Width} - kBorderReach && y >= kBorderReach &&
                        y < int64_t{props_.Height} - kBorderReach;
    return inside ? 0 : 1;
}

namespace {

// Half-open on both axes: width 10 takes x from 0 to 9, and a zero size takes nothing.
bool InLocalRect(const FramePoint& point, int32_t width, int32_t height) {
    return point.x >= 0 && point.x < width && point.y >= 0 && point.y < height;
}

}  // namespace

int32_t CDocFrame::HitTest(const FramePoint& point) const {
    if (props_.Type == 0) return InLocalRect(point, props_.Width, props_.Height) ? 1 : 0;
    if (IsNearBorder(point) == 1) return 1;
    if (!InLocalRect(point, props_.Width, props_.Height)) return 0;
    bool inside = true;
    // Without an answer from the outline, the hit stands.
    if (props_.TextAlignAsDecoration == 1 && HitDecorationOutline(point, inside)) return inside ? 1 : 0;
    return 1;
}

}  // namespace vlk
