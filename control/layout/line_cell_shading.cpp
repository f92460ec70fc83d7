/*
 * Reads a cell's shading from the character record at its first row line, whichever part is passed
 * in, and gives an unset result at the first lookup that fails.
 */
#include "control/layout/line_cell_shading.h"

#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"

namespace vlk {

CALineCellShading GetCellShading(CALineTable& table, const CALineCell& cell) {
    CTextStore* store = table.TextStore();
    if (store == nullptr) return {};
    int32_t index = -1;
    const CALineCell* first = table.FindCell(cell.RowLine, cell.Column, cell.RowLine, index);
    if (first == nullptr) return {};
    CTextAttrRecord record = CTextAttrRecord::Blank();
    // With TextStart 40 and MarkerLength 3, the record at position 37 is read.
    if (!store->GetCharAttr(first->TextStart - first->MarkerLength, record)) return {};
    return {record.Pattern, record.DecoColor};
}

}  // namespace vlk
