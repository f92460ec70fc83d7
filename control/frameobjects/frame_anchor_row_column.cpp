// The row and column of a frame's anchor in the body text (see frame_controller.h).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// The stored anchor type of a page-anchored frame.
constexpr int16_t kPageAnchored = 2;

// The 1-based line of its paragraph that line n is: lines are counted back to the paragraph's
// first line (or the area's first).
int32_t LineInParagraph(const CAAreaLayout& area, int32_t n) {
    int32_t first = n;
    while (first > 0) {
        const CALayoutLine* line = area.GetLine(first);
        if (line == nullptr || (line->Flags & line_flag::kParagraphStart) != 0) break;
        --first;
    }
    return n - first + 1;
}

// 1 + the whole half pitches of the offset; the count carries the grid's one-unit bias, so a
// half pitch of an odd pitch rounds up at its half. Bad grids and offsets count none.
int32_t HalfPitchColumn(CAAreaLayout& area, int32_t line, int32_t offset) {
    const double steps = area.Lines().OffsetToHalfPitch(line, offset);
    if (!std::isfinite(steps) || steps < 0) return 1;
    constexpr double kLargest = std::numeric_limits<int32_t>::max() - 1;
    return static_cast<int32_t>(std::floor(std::min(steps, kLargest))) + 1;
}

}  // namespace

int CFrameController::GetFrameRowColumn(int32_t frame, int32_t& row, int32_t& column) const {
    row = 0;
    column = 0;
    if (frames_.GetFrame(frame) == nullptr || frames_.GetFrameType(frame) == kPageAnchored) return 0;
    CAFrameAnchorPlace place;
    if (layout_.GetFrameAnchorPlace(frame, place) == 0 || place.Box.Kind != layout_kind::kBody) return 0;
    row = LineInParagraph(*place.Area, place.Line);
    column = HalfPitchColumn(*place.Area, place.Line, place.Offset);
    return 1;
}

}  // namespace vlk
