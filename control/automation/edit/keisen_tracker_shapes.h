#pragma once
// The page geometry of the ruled-line cursor's feedback mark: a cursor position as a point on its
// paper (the half-cell origin, or an edge of its box or column), and the boxes the lines between
// two positions stand in as the areas the mark may cross. In the draft view a position is a point
// of the draft column on the draft pane of its text, and the lines are one area without edges.

#include <cstdint>
#include <vector>

#include "control/editing/text_pos.h"
#include "control/view/feedback/track_shape.h"

namespace vlk {

class CParaCursor;

namespace keisen_shape {
inline constexpr int32_t kHalfCell = 0;    // the half-cell origin at the line half
// As 0, 10 units after the box's first line edge (in the draft view its first line's); at a
// line's first edge the half cell is the line before's (inside the box).
inline constexpr int32_t kBoxStart = 1;
// As 0, 10 units before the box's last line edge (in the draft view its last line's end); at a
// line's second edge the half cell is the line after's (inside the box).
inline constexpr int32_t kBoxEnd = 2;
inline constexpr int32_t kEdgeBefore = 3;  // the column edge before the position
inline constexpr int32_t kEdgeAfter = 4;   // the column edge after it, at most 10 units before the box's end
// How far the box-edge shapes stay inside the box.
inline constexpr int32_t kBoxInset = 10;
}  // namespace keisen_shape

// The point of a shape type at the position, in the coordinates of the paper that shows its page;
// vertical is set when the position's box is written vertically. False when the position's line
// is not laid out or the type is unknown.
[[nodiscard]] bool ComputeKeisenShape(CParaCursor& cursor, const CTextPos& position, int32_t type, CTrackPos& out,
                                      bool& vertical);

// The inner rectangles of the boxes (with their papers) that hold the lines first..last of the
// text, one per box, in the text's order. False when a line of the range has no box.
[[nodiscard]] bool CollectKeisenAreas(CParaCursor& cursor, uint16_t textId, int32_t first, int32_t last,
                                      std::vector<CTrackShape>& areas);

}  // namespace vlk
