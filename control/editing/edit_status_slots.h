#pragma once
// The row and column slots of a pane's status line for the caret in a text other than the body:
// slot 22 the row, 23 its label, 24 the column, 25 its label ("列" counting columns, "字"
// counting characters).

#include <cstdint>

#include "control/editing/edit_view_site.h"

namespace vlk {

namespace status_slot {
inline constexpr int32_t kRow = 22;
inline constexpr int32_t kRowLabel = 23;
inline constexpr int32_t kColumn = 24;
inline constexpr int32_t kColumnLabel = 25;
}  // namespace status_slot

// Makes the four slots.
void BuildPositionSlots(IEditViewSite& view, bool countsColumns);
// Row = line + 1; column = the line table's column of the caret's item + 1, counted in whole
// cells ((column - 1) / 2) when the cursor counts half cells.
void ShowCaretRowColumn(IEditViewSite& view, int32_t line, int32_t column, bool halfCells);

}  // namespace vlk
