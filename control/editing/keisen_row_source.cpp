/*
 * Answers the line grid's row questions from the cursor's paragraph table. SeekRow moves the
 * cursor, while the other three pass the row number straight on without seeking.
 */
#include "control/editing/keisen_row_source.h"

#include <algorithm>

#include "control/editing/para_cursor.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

int32_t CParaRowSource::SeekRow(int32_t row) {
    // A row past the text's last line reaches that line.
    return cursor_.SeekPara(std::min(row, cursor_.GetTable().GetLastParaIndex()));
}

int32_t CParaRowSource::GetRowStart(int32_t row) { return cursor_.GetTable().GetParaStart(row); }

int32_t CParaRowSource::GetRowLength(int32_t row) { return cursor_.GetTable().GetParaLength(row); }

int32_t CParaRowSource::GetRowAdvance(int32_t row) {
    CAAreaLayout* area = cursor_.GetAreaLayout();
    // Without an area layout, or for a negative row, the advance is 0.
    return area != nullptr && row >= 0 ? area->Lines().GetLineAdvanceAt(row) : 0;
}

}  // namespace vlk
