/*
 * Asks the cursor for a column marker's layout offset; along a row the answer depends on the
 * cursor's current paragraph, so callers seek the row first.
 */
#include "control/window/sheets/ruler_column_offset.h"

#include "control/editing/para_cursor.h"
#include "control/window/sheets/ruler_markers.h"

namespace vlk {

int32_t ColumnMarkerOffset(CParaCursor& cursor, const CRulerMarker& marker, int32_t kind) {
    switch (kind) {
        case column_offset::kAlongRow: return cursor.AreaLineQuery(cursor.GetCurrentPara(), marker.position);
        case column_offset::kAcrossRows: return cursor.GetParaLayoutValue(marker.position, marker.edge);
        default: return 0;
    }
}

}  // namespace vlk
