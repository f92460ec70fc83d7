// A line's segments from the free stretches of its band (see line_segments.h).

#include "control/layout/line_segments.h"

#include <algorithm>

#include "platform/util/saturate.h"

namespace vlk {

namespace {

// value x extra / base; base held to at least 1.
int64_t Spread(int64_t value, const CALineIndents& indents) {
    return value * indents.SpreadExtra / std::max(indents.SpreadBase, 1);
}

}  // namespace

void ApplyIndents(CALayoutLine& line, const CALineIndents& indents) {
    if (line.Segments.empty()) return;
    const CALineSegment& first = line.Segments.front();
    const CALineSegment& last = line.Segments.back();
    const int64_t left = first.FrameLeft;
    const int64_t right = int64_t{last.FrameLeft} + last.FrameWidth;
    const int64_t leftLimit = left + indents.Head + Spread(indents.Head, indents);
    // The right edge is exclusive: the spread the end indent takes off lies between the last
    // units inside the line and inside the indent. (At the edge itself the spread of a line
    // without a grid, one unit over its whole length, would take one unit more than the indent.)
    const int64_t rightLimit =
        right - indents.End + (Spread(right - indents.End - 1, indents) - Spread(right - 1, indents));
    for (CALineSegment& segment : line.Segments) {
        if (segment.Flags & segment_flag::kSkipped) continue;
        const int32_t oldRight = segment.TextRight;
        if (segment.Left < leftLimit) segment.Left = plat::SaturateInt32(std::min<int64_t>(leftLimit, oldRight));
        if (segment.Right > rightLimit) segment.Right = plat::SaturateInt32(std::max<int64_t>(rightLimit, segment.Left));
        segment.TextLeft = segment.Left;
        segment.TextRight = segment.Right;
    }
}

bool SegmentsMatchStretches(const CALayoutLine& line, const CAFreeStretchList& stretches) {
    const std::vector<CAFreeStretch>& list = stretches.Stretches();
    if (line.SegmentCount() != stretches.Count()) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        const CALineSegment& segment = line.Segments[i];
        const bool obstacle = (segment.Flags & segment_flag::kSkipped) != 0;
        if (segment.FrameLeft != list[i].Left || int64_t{segment.FrameWidth} != int64_t{list[i].Right} - list[i].Left ||
            obstacle == list[i].IsFree()) {
            return false;
        }
    }
    return true;
}

int32_t SegmentsFromStretches(CALayoutLine& line, const CAFreeStretchList& stretches, const CALineIndents& indents) {
    const std::vector<CAFreeStretch>& list = stretches.Stretches();
    (void)line.SetSegmentCount(std::max(stretches.Count(), 1));
    for (size_t i = 0; i < list.size(); ++i) {
        CALineSegment& segment = line.Segments[i];
        const CAFreeStretch& s = list[i];
        segment.FrameLeft = s.Left;
        segment.FrameWidth = plat::SaturateInt32(int64_t{s.Right} - s.Left);
        segment.Left = segment.TextLeft = s.Left;
        segment.Right = segment.TextRight = s.Right;
        if (s.IsFree()) {
            segment.Flags &= ~segment_flag::kSkipped;
            segment.Cell = kNone16;
        } else {
            segment.Flags |= segment_flag::kSkipped;
            segment.Cell = s.Owner;
        }
    }
    ApplyIndents(line, indents);
    return line.SegmentCount();
}

}  // namespace vlk
