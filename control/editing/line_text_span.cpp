/*
 * Reads stop positions from a line's segments, narrows a text span by them and tests a point
 * against the result.
 */
#include "control/editing/line_text_span.h"

#include "control/layout/line_records.h"

namespace vlk {

std::vector<int32_t> LineStopPositions(const CALayoutLine& line) {
    std::vector<int32_t> stops;
    for (size_t i = 1; i < line.Segments.size(); ++i) stops.push_back(line.Segments[i].FrameLeft);
    return stops;
}

LineTextSpan NarrowByStops(LineTextSpan span, std::span<const int32_t> stops, int32_t firstItemX, int32_t pastLastX,
                           int32_t halfDoublePitch) {
    const LineTextSpan given = span;
    for (const int32_t stop : stops) {
        // Compared with the given start, not the narrowed one, so the last qualifying stop in the
        // list wins, while End keeps the smallest.
        if (stop <= firstItemX && stop > given.Start) span.Start = stop;
        // Computed in 64 bits so the subtraction cannot overflow.
        const int64_t reach = int64_t{stop} - halfDoublePitch;
        if (reach >= pastLastX && stop < given.End && stop < span.End) span.End = stop;
    }
    return span;
}

bool IsOutsideSpan(const LineTextSpan& span, int32_t x) {
    return (span.Start >= 0 && x < span.Start) || (span.End != LineTextSpan::kNoEnd && x > span.End);
}

}  // namespace vlk
