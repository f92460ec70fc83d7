// The free zones of a line: the stretches beside its text, between its stops, that the free
// cursor enters, divided into cells of the line's character width.

#include <algorithm>

#include "control/editing/edit_caret.h"
#include "control/editing/line_text_span.h"
#include "control/editing/para_cursor.h"
#include "control/editing/point_grid.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

// The returned positions are sorted, distinct and include both line edges, because FreeZoneStart
// and FreeZoneEnd search them by bisection. The list is empty when the line cannot be sought, has
// no area layout or has no segments, and both lookups then return 0.
std::vector<int32_t> CEditCaret::LineZoneStops(int32_t line) {
    CParaCursor& cursor = GetCursor();
    CAAreaLayout* area = cursor.SeekPara(line) == line ? cursor.GetAreaLayout() : nullptr;
    const CALayoutLine* laidOut = area != nullptr ? cursor.GetTable().GetParaLine(line) : nullptr;
    if (laidOut == nullptr || laidOut->Segments.empty()) return {};
    int32_t left = 0;
    int32_t right = 0;
    static_cast<void>(area->Lines().GetLineLeftEdge(line, left));
    static_cast<void>(area->Lines().GetLineRightEdge(line, right));
    std::vector<int32_t> stops = LineStopPositions(*laidOut);
    stops.push_back(left);
    stops.push_back(right);
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    return stops;
}

int CEditCaret::FreeZoneStart(int32_t line, int32_t column, int32_t& out) {
    const std::vector<int32_t> stops = LineZoneStops(line);
    // upper_bound gives the first stop greater than the column, so a column exactly on a stop
    // belongs to the zone that begins there. With stops 0, 500 and 1200, column 500 gives start
    // 500 here and end 1200 in FreeZoneEnd. A column before the first stop has no start; one on or
    // after the last stop has no end.
    const auto after = std::upper_bound(stops.begin(), stops.end(), column);
    if (after == stops.begin()) return 0;
    out = *(after - 1);
    return 1;
}

int CEditCaret::FreeZoneEnd(int32_t line, int32_t column, int32_t& out) {
    const std::vector<int32_t> stops = LineZoneStops(line);
    const auto after = std::upper_bound(stops.begin(), stops.end(), column);
    if (after == stops.end()) return 0;
    out = *after;
    return 1;
}

// Returns 1 when the line cannot be used or when the column lies before the end of the line's
// text, which makes GetZoneCellOfKind refuse it. A line without a last index gives 0.
int CEditCaret::IsBeyondLastLine(int32_t line, int32_t column) {
    CParaCursor& cursor = GetCursor();
    if (cursor.SeekPara(line) != line || cursor.GetTable().GetParaLine(line) == nullptr) return 1;
    const int32_t last = cursor.GetLastLineIndex();
    return last >= 0 && column < cursor.GetLineExtentEnd(last) ? 1 : 0;
}

int CEditCaret::GetZoneBefore(int32_t column, int32_t line, int32_t& start, int32_t& length) {
    return GetZoneCellOfKind(point_grid::kCellBefore, column, line, start, length);
}

int CEditCaret::GetZoneAround(int32_t column, int32_t line, int32_t& start, int32_t& length) {
    return GetZoneCellOfKind(point_grid::kCellAt, column, line, start, length);
}

int CEditCaret::GetZoneAfter(int32_t column, int32_t line, int32_t& start, int32_t& length) {
    return GetZoneCellOfKind(point_grid::kCellAfter, column, line, start, length);
}

int CEditCaret::GetZoneCellOfKind(int32_t kind, int32_t column, int32_t line, int32_t& start, int32_t& length) {
    CParaCursor& cursor = GetCursor();
    CAAreaLayout* area = cursor.SeekPara(line) == line ? cursor.GetAreaLayout() : nullptr;
    if (area == nullptr) return 0;
    int32_t cell = 0;
    int32_t height = 0;
    static_cast<void>(area->Lines().GetLineCharSize(line, cell, height));
    if (cell <= 0 || IsBeyondLastLine(line, column) != 0) return 0;
    int32_t zoneStart = 0;
    int32_t zoneEnd = 0;
    if (FreeZoneStart(line, column, zoneStart) == 0 || FreeZoneEnd(line, column, zoneEnd) == 0) return 0;
    // The subtraction is done in 64 bits, and the range check on the next line is what lets the
    // later casts to int32_t keep their value.
    const int64_t zoneLength = int64_t{zoneEnd} - zoneStart;
    if (zoneLength < 1 || zoneLength > INT32_MAX) return 0;
    int64_t x = int64_t{column} - zoneStart;
    // A column in the last half cell is pulled to the zone's last unit: with length 1000 and cell
    // 200, an x of 900 or more becomes 999.
    if (x >= zoneLength - cell / 2) x = zoneLength - 1;
    // The cells after the text's end are counted from there.
    cursor.SeekPara(line);
    const int32_t last = cursor.GetLastLineIndex();
    const int64_t textEnd = last >= 0 ? int64_t{cursor.GetLineExtentEnd(last)} - zoneStart : 0;
    // The split counts from the zone's start and stays 0 unless the text ends strictly inside the
    // zone. Text ending at 300 in a zone from 100 to 1100 gives 200.
    const int32_t split = textEnd > 0 && textEnd < zoneLength ? static_cast<int32_t>(textEnd) : 0;
    int32_t cellStart = 0;
    int32_t cellLength = 0;
    if (!point_grid::GetZoneCell(static_cast<int32_t>(x), static_cast<int32_t>(zoneLength), cell, kind, split, cellStart,
                                 cellLength)) {
        return 0;
    }
    start = static_cast<int32_t>(int64_t{zoneStart} + cellStart);
    length = cellLength;
    return 1;
}

}  // namespace vlk
