#pragma once
// The column markers a ruler gauge shows for ruled-line tables, and what a drag of one does.
// Along the caret's table row (the caret text runs along the ruler) a marker stands on every
// vertical line of the row, named by its half position (2 x column + edge + 1). Across the
// rows (the text runs across the ruler) a marker stands on each row edge of the caret's layout
// block that carries a horizontal line, named by the row's line and its edge (0 upper, 1
// lower). Every marker keeps its offset from the area's origin (position kind 2). A dragged
// marker lands on a column edge or a row edge, within the limits the ruled-line service
// gives, and its drop moves the table's edge through that service (one undo step).

#include <cstdint>
#include <vector>

#include "control/window/sheets/ruler_markers.h"

namespace vlk {

class CEditPublic;
class CVireonControl;
struct RulerCaretPlace;

// Which way the ruler runs over a table.
enum class RulerTableAxis {
    kAlongRow,   // the caret's row: its vertical lines
    kAcrossRows  // the rows of the caret's block: their edges
};

// The markers of the table axis (pictures for a horizontal or vertical ruler; `draft` as for
// MakeMarker). Along a row none when the caret's line is no table row; across the rows, the row
// edges of the caret's block in line order, an edge that two rows share once.
std::vector<CRulerMarker> ReadColumnMarkers(CEditPublic& edit, const RulerCaretPlace& place, RulerTableAxis axis,
                                            bool vertical, bool draft);

// The draft view's line column: the row edges that carry lines of the table rows among lines
// `first` to `last` of the text (shown lines only), their offsets the lines' draft y.
std::vector<CRulerMarker> ReadDraftRowEdges(CEditPublic& edit, uint16_t textId, int32_t first, int32_t last);

// The place a dragged marker takes for an offset (from the area's origin) along the ruler: along
// a row the edge of the column under the offset, the marker's edge kept; across the rows the
// marker's edge of the row under the offset, or of the row before when the offset lies in the
// upper quarter of its row. The marker's position and offset are set; false (the marker
// untouched) when the offset names no place.
[[nodiscard]] bool SnapColumnMarker(CEditPublic& edit, const RulerCaretPlace& place, RulerTableAxis axis,
                                    int32_t offset, CRulerMarker& marker);

// The marker's place moved by `delta` columns' half positions (along a row) or rows (across), its
// offset read again; false when that place is none.
[[nodiscard]] bool ShiftColumnMarker(CEditPublic& edit, const RulerCaretPlace& place, RulerTableAxis axis,
                                     int32_t delta, CRulerMarker& marker);

// The offsets between which the grabbed marker may go, from the ruled-line service: along a row
// the column limits (`alone`: only the grabbed edge moves, else what lies after it moves along),
// across the rows the row limits of its block. False when the service gives none.
[[nodiscard]] bool ColumnDragLimits(CVireonControl& control, CEditPublic& edit, const RulerCaretPlace& place,
                                    RulerTableAxis axis, const CRulerMarker& grabbed, bool alone, int32_t& low,
                                    int32_t& high);

// The column (along a row: half position / 2 + 1) or row (the line + 1) a marker names, as the
// bottom ruler and the position tip count them.
int32_t ColumnMarkerNumber(const CRulerMarker& marker, RulerTableAxis axis);

// Moves the table's edge from the grabbed marker's place to the dropped one's through the
// ruled-line service, as one undo step (a refusal is shown to the host by the service): along a
// row the column edge (`keepRightEnds` with Ctrl, `alone` with Shift), across the rows the row
// edge. True when the table changed.
[[nodiscard]] bool MoveColumnMarker(CVireonControl& control, const RulerCaretPlace& place, RulerTableAxis axis, const CRulerMarker& grabbed, const CRulerMarker& dropped,
                                    bool keepRightEnds, bool alone);

}  // namespace vlk
