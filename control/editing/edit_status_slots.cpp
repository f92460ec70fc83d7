#include "control/editing/edit_status_slots.h"

namespace vlk {

namespace {

constexpr int32_t kNumberWidth = 25;
constexpr int32_t kLabelWidth = 20;

}  // namespace

void BuildPositionSlots(IEditViewSite& view, bool countsColumns) {
    view.AddNumberSlot(status_slot::kRow, kNumberWidth);
    view.AddLabelSlot(status_slot::kRowLabel, kLabelWidth, u"行");
    view.AddNumberSlot(status_slot::kColumn, kNumberWidth);
    view.AddLabelSlot(status_slot::kColumnLabel, kLabelWidth, countsColumns ? u"列" : u"字");
}

void ShowCaretRowColumn(IEditViewSite& view, int32_t line, int32_t column, bool halfCells) {
    view.SetNumberSlot(status_slot::kRow, line + 1);
    view.SetNumberSlot(status_slot::kColumn, (halfCells ? (column - 1) / 2 : column) + 1);
}

}  // namespace vlk
