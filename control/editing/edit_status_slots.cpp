/*
 * Creates, fills and removes the position slots of a status line. The build functions make the
 * slots whose numbers the show functions set, and all state stays in the view. Pages, lines and
 * columns arrive counted from zero and are shown from one.
 */
#include "control/editing/edit_status_slots.h"

namespace vlk {

namespace {

constexpr int32_t kSlotNumberWidth = 25;
constexpr int32_t kSlotLabelWidth = 20;
constexpr int32_t kSlotNameWidth = 40;

}  // namespace

void ClearPositionSlots(IEditViewSite& view) {
    for (const int32_t slot : {status_slot::kPage, status_slot::kPageLabel, status_slot::kRow, status_slot::kRowLabel,
                               status_slot::kColumn, status_slot::kColumnLabel, status_slot::kTextName}) {
        view.RemoveSlot(slot);
    }
}

void BuildPageSlots(IEditViewSite& view) {
    view.AddNumberSlot(status_slot::kPage, kSlotNumberWidth);
    view.AddLabelSlot(status_slot::kPageLabel, kSlotNameWidth, u"\uFF8D\uFF9F\uFF70\uFF7C\uFF9E");  // ﾍﾟｰｼﾞ
}

void ShowPage(IEditViewSite& view, int32_t page) {
    view.SetNumberSlot(status_slot::kPage, page + 1);
}

void BuildPositionSlots(IEditViewSite& view, bool countsColumns) {
    view.AddNumberSlot(status_slot::kRow, kSlotNumberWidth);
    view.AddLabelSlot(status_slot::kRowLabel, kSlotLabelWidth, u"行");
    view.AddNumberSlot(status_slot::kColumn, kSlotNumberWidth);
    view.AddLabelSlot(status_slot::kColumnLabel, kSlotLabelWidth, countsColumns ? u"列" : u"字");
}

void BuildFootnoteSlots(IEditViewSite& view, bool countsColumns) {
    view.AddLabelSlot(status_slot::kTextName, kSlotNameWidth, u"脚注");
    BuildPositionSlots(view, countsColumns);
}

void ShowCaretRowColumn(IEditViewSite& view, int32_t line, int32_t column, bool halfCells) {
    view.SetNumberSlot(status_slot::kRow, line + 1);
    // With halfCells, columns 1 and 2 both show 1 and column 3 shows 2. Column 0 shows 1 as well,
    // since -1 / 2 truncates to 0.
    view.SetNumberSlot(status_slot::kColumn, (halfCells ? (column - 1) / 2 : column) + 1);
}

}  // namespace vlk
