#include "control/window/sheets/ruler_columns.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/tablerows/keisen_column_limits.h"
#include "control/tablerows/keisen_column_modify_drawer.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/tablerows/keisen_line_modify_drawer.h"
#include "control/tablerows/keisen_row_limits.h"
#include "control/tablerows/keisen_segment_list.h"
#include "control/window/sheets/ruler_caret_paragraph.h"
#include "control/window/sheets/ruler_column_offset.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Sides of a grid position: upper or lower vertical line, top or bottom line.
constexpr uint16_t kBothSides = 3;
constexpr uint16_t kTopSide = 1;
constexpr uint16_t kBottomSide = 2;
// Row edges of a marker across the rows.
constexpr int32_t kUpperEdge = 0;
constexpr int32_t kLowerEdge = 1;
// No more rows are read for the draft view's line column than a window could show.
constexpr int32_t kMostDraftRows = 4096;
// Half rows that the row limits leave open (the block runs on into lines not laid out).
constexpr int32_t kOpenLine = INT32_MAX / 2;

// A cursor on the caret's text, its current line the first of the caret's box.
bool OpenCaretBox(CParaCursor& cursor, const RulerCaretPlace& place) {
    return cursor.SeekLayoutKey(place.key, place.page) != 0;
}

bool IsTableRow(CParaCursor& cursor, int32_t line) { return cursor.SeekPara(line) == line && cursor.IsKeisenPara() != 0; }

CTextPos PosOfHalf(const RulerCaretPlace& place, int32_t x, int32_t y) {
    CTextPos pos;
    pos.TextId = place.textId;
    pos.Page = place.page;
    CKeisenHalfPoint{x, y}.ToPos(pos);
    return pos;
}

// The text position of a marker's place: along a row its half position on the caret's line,
// across the rows its edge of its line.
CTextPos PosOfMarker(const RulerCaretPlace& place, RulerTableAxis axis, const CRulerMarker& marker) {
    if (axis == RulerTableAxis::kAlongRow) {
        return PosOfHalf(place, marker.position, plat::SaturateInt32(int64_t{place.line} * 2));
    }
    return PosOfHalf(place, 1, plat::SaturateInt32(int64_t{marker.position} * 2 + marker.edge));
}

// A row edge's offset across the rows from the area's origin: the line's edge on the page
// axis, measured from the area's left in vertical writing.
int32_t RowEdgeOffset(CParaCursor& cursor, const RulerCaretPlace& place, int32_t line, int32_t edge) {
    const int32_t value = cursor.GetParaLayoutValue(line, edge);
    return place.verticalText ? plat::SaturateInt32(int64_t{place.area.Width()} - value) : value;
}

CRulerMarker ColumnMarker(bool vertical, bool draft, int32_t position, int32_t edge, int32_t offset) {
    CRulerMarker marker = MakeMarker(ruler_marker::kColumn, vertical, draft);
    marker.positionKind = ruler_position::kRuled;
    marker.position = position;
    marker.edge = edge;
    marker.ruledOffset = offset;
    return marker;
}

std::vector<CRulerMarker> RowColumns(CEditPublic& edit, const RulerCaretPlace& place, bool vertical, bool draft) {
    std::vector<CRulerMarker> markers;
    CParaCursor cursor(edit.GetLayoutState());
    if (!OpenCaretBox(cursor, place) || !IsTableRow(cursor, place.line)) return markers;
    CKeisenLineGrid grid(&edit);
    if (grid.BindAtCaret(&place.key, place.page) == 0 || grid.SetRowWhole(place.line, true, false) == 0 ||
        grid.LoadFlags() == 0 || cursor.SeekPara(place.line) != place.line) {
        return markers;
    }
    for (int32_t x = 0; x < grid.GetCount(); ++x) {
        if (!grid.HasVertical(x, kBothSides)) continue;
        CRulerMarker marker = ColumnMarker(vertical, draft, x, 0, 0);
        marker.ruledOffset = ColumnMarkerOffset(cursor, marker, column_offset::kAlongRow);
        markers.push_back(marker);
    }
    return markers;
}

// Which edges of a table row carry a horizontal line (the grid stands on the row after this);
// false when the line is no row the grid can stand on.
bool RowEdgeLines(CParaCursor& cursor, CKeisenLineGrid& grid, int32_t line, bool& top, bool& bottom) {
    top = false;
    bottom = false;
    if (!IsTableRow(cursor, line) || grid.SetRowWhole(line, true, false) == 0 || grid.LoadFlags() == 0) return false;
    for (int32_t x = 0; x < grid.GetCount() && !(top && bottom); ++x) {
        top = top || grid.HasHorizontal(x, kTopSide);
        bottom = bottom || grid.HasHorizontal(x, kBottomSide);
    }
    return true;
}

// Appends the markers of a row's edges that carry lines; the lower edge of a row and the upper
// edge of the next are one edge.
template <typename OffsetOf>
void AddRowEdges(std::vector<CRulerMarker>& markers, int32_t line, bool top, bool bottom, bool vertical, bool draft,
                 const OffsetOf& offsetOf) {
    for (const int32_t edge : {kUpperEdge, kLowerEdge}) {
        if (!(edge == kUpperEdge ? top : bottom)) continue;
        const int32_t offset = offsetOf(line, edge);
        if (!markers.empty() && markers.back().ruledOffset == offset) continue;
        markers.push_back(ColumnMarker(vertical, draft, line, edge, offset));
    }
}

std::vector<CRulerMarker> RowEdges(CEditPublic& edit, const RulerCaretPlace& place, bool vertical, bool draft) {
    std::vector<CRulerMarker> markers;
    CParaCursor cursor(edit.GetLayoutState());
    if (!OpenCaretBox(cursor, place)) return markers;
    const int32_t first = cursor.GetCurrentPara();
    const int32_t last = cursor.GetBlockLastPara();
    CKeisenLineGrid grid(&edit);
    if (first < 0 || last < first || grid.BindAtCaret(&place.key, place.page) == 0) return markers;
    const auto offsetOf = [&](int32_t line, int32_t edge) { return RowEdgeOffset(cursor, place, line, edge); };
    for (int32_t line = first; line <= last; ++line) {
        bool top = false;
        bool bottom = false;
        if (RowEdgeLines(cursor, grid, line, top, bottom)) AddRowEdges(markers, line, top, bottom, vertical, draft, offsetOf);
    }
    return markers;
}

// The half position of the edge (0 or 1 of its column) of the column under an offset of the row.
std::optional<int32_t> ColumnEdgeAt(CParaCursor& cursor, int32_t line, int32_t offset, int32_t edge) {
    CAAreaLayout* area = cursor.GetAreaLayoutOf(line);
    if (area == nullptr) return std::nullopt;
    const double steps = area->Lines().OffsetToHalfPitch(line, offset);
    if (!std::isfinite(steps) || std::fabs(steps) > 1e9) return std::nullopt;
    const int64_t half = std::max<int64_t>(static_cast<int64_t>(std::floor(steps)) - 1, 0);
    return plat::SaturateInt32(half / 2 * 2 + edge + 1);
}

}  // namespace

std::vector<CRulerMarker> ReadColumnMarkers(CEditPublic& edit, const RulerCaretPlace& place, RulerTableAxis axis,
                                            bool vertical, bool draft) {
    return axis == RulerTableAxis::kAlongRow ? RowColumns(edit, place, vertical, draft)
                                             : RowEdges(edit, place, vertical, draft);
}

std::vector<CRulerMarker> ReadDraftRowEdges(CEditPublic& edit, uint16_t textId, int32_t first, int32_t last) {
    std::vector<CRulerMarker> markers;
    CParaCursor cursor(edit.GetLayoutState());
    if (first < 0 || last < first || cursor.SelectText(textId) == 0) return markers;
    CKeisenLineGrid grid(&edit);
    bool bound = false;
    CALayoutKey boundKey;
    const auto offsetOf = [&](int32_t line, int32_t edge) { return cursor.GetParaLayoutValue(line, edge); };
    for (int32_t line = first; line <= last && line - first < kMostDraftRows; ++line) {
        if (cursor.SeekPara(line) != line) break;
        // A folded or hidden line shows no marks.
        if (cursor.IsParaShown(line) == 0 || cursor.IsKeisenPara() == 0) continue;
        // The grid stands in the layout box of the row.
        CTextPos pos;
        pos.TextId = textId;
        pos.Line = line;
        pos.Page = cursor.GetParaPage(line);
        const CALayoutKey key = pos.GetLayoutKey(edit.GetLayoutState());
        if (!bound || !(key == boundKey)) {
            bound = grid.BindAtCaret(&key, pos.Page) != 0;
            boundKey = key;
            if (!bound) continue;
        }
        bool top = false;
        bool bottom = false;
        if (RowEdgeLines(cursor, grid, line, top, bottom)) AddRowEdges(markers, line, top, bottom, true, true, offsetOf);
    }
    return markers;
}

bool SnapColumnMarker(CEditPublic& edit, const RulerCaretPlace& place, RulerTableAxis axis, int32_t offset,
                      CRulerMarker& marker) {
    CParaCursor cursor(edit.GetLayoutState());
    if (!OpenCaretBox(cursor, place)) return false;
    if (axis == RulerTableAxis::kAlongRow) {
        const int32_t edge = ((marker.position - 1) % 2 + 2) % 2;
        const std::optional<int32_t> position = ColumnEdgeAt(cursor, place.line, offset, edge);
        if (!position || cursor.SeekPara(place.line) != place.line) return false;
        CRulerMarker moved = marker;
        moved.position = *position;
        moved.ruledOffset = ColumnMarkerOffset(cursor, moved, column_offset::kAlongRow);
        marker = moved;
        return true;
    }
    // Across the rows: the line of the box whose extent holds the offset.
    const int32_t first = cursor.GetCurrentPara();
    const int32_t last = cursor.GetBlockLastPara();
    if (first < 0 || last < first) return false;
    int32_t found = -1;
    for (int32_t line = first; line <= last && found < 0; ++line) {
        if (cursor.SeekPara(line) != line) continue;
        const int64_t a = RowEdgeOffset(cursor, place, line, kUpperEdge);
        const int64_t b = RowEdgeOffset(cursor, place, line, kLowerEdge);
        const int64_t low = std::min(a, b);
        const int64_t high = std::max(a, b);
        if (offset < low || offset >= high) continue;
        // In the upper quarter of a row the edge before it is meant.
        const bool upperQuarter = place.verticalText ? offset >= high - (high - low) / 4 : offset < low + (high - low) / 4;
        found = upperQuarter && line > first ? line - 1 : line;
    }
    if (found < 0) return false;
    marker.position = found;
    marker.ruledOffset = RowEdgeOffset(cursor, place, found, marker.edge);
    return true;
}

bool ShiftColumnMarker(CEditPublic& edit, const RulerCaretPlace& place, RulerTableAxis axis, int32_t delta,
                       CRulerMarker& marker) {
    const int64_t position = int64_t{marker.position} + delta;
    if (position < (axis == RulerTableAxis::kAlongRow ? 1 : 0) || position > INT32_MAX) return false;
    CParaCursor cursor(edit.GetLayoutState());
    if (!OpenCaretBox(cursor, place)) return false;
    CRulerMarker moved = marker;
    moved.position = static_cast<int32_t>(position);
    if (axis == RulerTableAxis::kAlongRow) {
        if (cursor.SeekPara(place.line) != place.line) return false;
        moved.ruledOffset = ColumnMarkerOffset(cursor, moved, column_offset::kAlongRow);
    } else {
        if (cursor.SeekPara(moved.position) != moved.position) return false;
        moved.ruledOffset = RowEdgeOffset(cursor, place, moved.position, moved.edge);
    }
    marker = moved;
    return true;
}

bool ColumnDragLimits(CVireonControl& control, CEditPublic& edit, const RulerCaretPlace& place, RulerTableAxis axis,
                      const CRulerMarker& grabbed, bool alone, int32_t& low, int32_t& high) {
    const CTextPos at = PosOfMarker(place, axis, grabbed);
    CTextPos lowPos;
    CTextPos highPos;
    CParaCursor cursor(edit.GetLayoutState());
    if (!OpenCaretBox(cursor, place)) return false;
    if (axis == RulerTableAxis::kAlongRow) {
        CKeisenColumnLimits limits;
        if (limits.FindColumnLimitsAt(control, at, lowPos, highPos, place.key, place.page, alone ? 1 : 0) == 0 ||
            cursor.SeekPara(place.line) != place.line) {
            return false;
        }
        CKeisenHalfPoint lo;
        CKeisenHalfPoint hi;
        if (!CKeisenHalfPoint::FromPos(lowPos, lo) || !CKeisenHalfPoint::FromPos(highPos, hi)) return false;
        const int32_t a = cursor.AreaLineQuery(place.line, std::max(lo.x, 0));
        const int32_t b = cursor.AreaLineQuery(place.line, std::max(hi.x, 0));
        low = std::min(a, b);
        high = std::max(a, b);
        return true;
    }
    CKeisenRowLimits limits;
    if (limits.FindRowLimitsAt(control, at, lowPos, highPos, place.key, place.page) == 0) return false;
    const int32_t last = cursor.GetBlockLastPara();
    const auto edgeOffset = [&](const CTextPos& pos) {
        // A block that runs on past the box ends with the box.
        const int32_t line = pos.Line >= kOpenLine || pos.Line > last ? last : pos.Line;
        const int32_t edge = pos.Line >= kOpenLine || pos.Line > last ? kLowerEdge : pos.LineHalf;
        return RowEdgeOffset(cursor, place, line, edge);
    };
    const int32_t a = edgeOffset(lowPos);
    const int32_t b = edgeOffset(highPos);
    low = std::min(a, b);
    high = std::max(a, b);
    return true;
}

int32_t ColumnMarkerNumber(const CRulerMarker& marker, RulerTableAxis axis) {
    return axis == RulerTableAxis::kAlongRow ? marker.position / 2 + 1 : plat::SaturateInt32(int64_t{marker.position} + 1);
}

bool MoveColumnMarker(CVireonControl& control, const RulerCaretPlace& place, RulerTableAxis axis, const CRulerMarker& grabbed, const CRulerMarker& dropped, bool keepRightEnds, bool alone) {
    if (grabbed.position == dropped.position) return false;
    const CTextPos from = PosOfMarker(place, axis, grabbed);
    const CTextPos to = PosOfMarker(place, axis, dropped);
    if (axis == RulerTableAxis::kAlongRow) {
        CKeisenColumnModifyDrawer drawer;
        return drawer.MoveColumnEdge(control, from, to, place.key, place.page, keepRightEnds, alone ? 1 : 0) != 0;
    }
    CKeisenLineModifyDrawer drawer;
    return drawer.MoveRowEdge(control, from, to, place.key, place.page) != 0;
}

}  // namespace vlk
