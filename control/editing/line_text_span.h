#pragma once
// Where the text of a display line starts and ends along it, for telling whether a point beside
// the line lies outside its text. A line that frames cut into free stretches has a stop position
// at the start of each stretch after the first; text that begins in a later stretch starts at
// its stop, and text that ends before a later stretch ends at that stretch's stop.

#include <cstdint>
#include <span>
#include <vector>

namespace vlk {

class CALayoutLine;

struct LineTextSpan {
    static constexpr int32_t kNoStart = -1;
    static constexpr int32_t kNoEnd = 0x7FFFFFFF;
    int32_t Start = kNoStart;
    int32_t End = kNoEnd;
};

// The stop positions of a laid-out line: the left edge of each free stretch after its first.
std::vector<int32_t> LineStopPositions(const CALayoutLine& line);

// The span narrowed by the stops: a stop after the start and at or before firstItemX (the
// origin of the line's first item) becomes the start; a stop whose position less
// halfDoublePitch lies at or after pastLastX (the end of the last item) and before the end
// becomes the end.
LineTextSpan NarrowByStops(LineTextSpan span, std::span<const int32_t> stops, int32_t firstItemX, int32_t pastLastX,
                           int32_t halfDoublePitch);

// x lies before a known start or after a known end.
bool IsOutsideSpan(const LineTextSpan& span, int32_t x);

}  // namespace vlk
