/*
 * Measures the gap between a segment's edge and its text and turns it into whole grid columns.
 */
#include "control/recordstreams/line_alignment_room.h"

#include <algorithm>

#include "control/layout/line_records.h"

namespace vlk {

int32_t AlignmentRoomColumns(const CALayoutLine& line, bool beforeText) {
    if (line.Pitch <= 0) return 0;
    const CALineSegment* text = nullptr;
    for (const CALineSegment& segment : line.Segments) {
        if (segment.IsSkipped()) continue;
        text = &segment;
        if (beforeText) break;
    }
    if (text == nullptr || text->Align == 0) return 0;
    const int64_t room = beforeText ? int64_t{text->TextLeft} - text->Left : int64_t{text->Right} - text->TextRight;
    // A gap of 25 with a pitch of 10 gives 2 columns; text that overhangs its segment gives 0, not
    // a negative indent.
    return static_cast<int32_t>(std::clamp<int64_t>(room / line.Pitch, 0, INT32_MAX));
}

}  // namespace vlk
