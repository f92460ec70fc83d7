#pragma once
// A line's segments from the free stretches of its band: each stretch becomes a segment, an
// occupied one an obstacle segment that takes no text (flag 0x40, its cell the obstacle's
// number), and the text segments are narrowed by the paragraph's indents.

#include <cstdint>

#include "control/layout/free_stretches.h"
#include "control/layout/line_records.h"

namespace vlk {

// The paragraph's indents for a line and the pitch spread they grow by: the left limit is
// L + head + head x extra / base, the right one R - end + ((R - end - 1) x extra - (R - 1) x
// extra) / base each term divided on its own, L and R the outer edges of the line's stretches (R
// exclusive: the spreads are those of the last units inside).
struct CALineIndents {
    int32_t Head = 0;
    int32_t End = 0;
    int32_t SpreadBase = 1;
    int32_t SpreadExtra = 0;
};

// The line gets one segment per stretch (FrameLeft, FrameWidth, Left and TextLeft at the
// stretch's left, Right and TextRight at its right; an empty list leaves one empty segment), and
// the indents narrow its text segments. The segment count.
int32_t SegmentsFromStretches(CALayoutLine& line, const CAFreeStretchList& stretches, const CALineIndents& indents);
// Whether the line has as many segments as there are stretches, each standing where its stretch
// stands, as wide, and an obstacle segment exactly where the stretch is occupied.
bool SegmentsMatchStretches(const CALayoutLine& line, const CAFreeStretchList& stretches);
// Raises every text segment's left to the left limit and lowers its right to the right limit,
// neither passing the segment's other edge.
void ApplyIndents(CALayoutLine& line, const CALineIndents& indents);

}  // namespace vlk
