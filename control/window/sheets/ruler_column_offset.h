#pragma once
// Where a ruler's column marker stands in the layout: the offset along the caret's table row of
// a marker that runs along the rows, or the edge of the row paragraph a marker across the rows
// names. The ruler gauge places its column markers with it and the edit controller's column
// drag reads the dragged marker back with it.

#include <cstdint>

namespace vlk {

class CParaCursor;
struct CRulerMarker;

// How a column marker's position counts.
namespace column_offset {
inline constexpr int32_t kAlongRow = 1;   // position: half position 2 x column + edge + 1 on the cursor's paragraph
inline constexpr int32_t kAcrossRows = 2;  // position: a paragraph index; edge: its start (0) or end (1)
}  // namespace column_offset

// The marker's offset in layout units: kAlongRow the area layout's offset of the half position
// on the cursor's current paragraph, kAcrossRows the layout value of the marker's paragraph for
// its edge; 0 for any other kind.
int32_t ColumnMarkerOffset(CParaCursor& cursor, const CRulerMarker& marker, int32_t kind);

}  // namespace vlk
