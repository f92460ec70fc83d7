#pragma once
// The position slots of a pane's status line: slot 20 the page and 21 its label; 22 the row
// (line), 23 its label, 24 the column, 25 its label ("列" counting columns, "字" counting
// characters); 35 the name of a text other than the body.

#include <cstdint>

#include "control/editing/edit_view_site.h"

namespace vlk {

namespace status_slot {
inline constexpr int32_t kPage = 20;
inline constexpr int32_t kPageLabel = 21;
inline constexpr int32_t kRow = 22;
inline constexpr int32_t kRowLabel = 23;
inline constexpr int32_t kColumn = 24;
inline constexpr int32_t kColumnLabel = 25;
inline constexpr int32_t kTextName = 35;
}  // namespace status_slot

// Removes every position slot.
void ClearPositionSlots(IEditViewSite& view);
// Makes the page slot and its label "ﾍﾟｰｼﾞ"; shows page + 1.
void BuildPageSlots(IEditViewSite& view);
void ShowPage(IEditViewSite& view, int32_t page);
// Makes the four row and column slots.
void BuildPositionSlots(IEditViewSite& view, bool countsColumns);
// The footnote text's slots: its name "脚注" and the row and column slots.
void BuildFootnoteSlots(IEditViewSite& view, bool countsColumns);
// Row = line + 1; column = the line table's column of the caret's item + 1, counted in whole
// cells ((column - 1) / 2) when the cursor counts half cells.
void ShowCaretRowColumn(IEditViewSite& view, int32_t line, int32_t column, bool halfCells);

}  // namespace vlk
