/*
 * Splits a table row's text into cells and finds a cell by text position or by column. Load walks
 * the row once and fills the list that both searches go through from the front. It returns 1 even
 * when a damaged item cut the walk short, so a caller that needs the whole row must also ask
 * IsDamaged.
 */
#include "control/keisen/keisen_row_cells.h"

#include <algorithm>

#include "control/textstore/code48_item.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

int CKeisenRowCells::Load(CTextStore& store, int32_t rowStart, int32_t rowEnd) {
    Clear();
    const int32_t textEnd = store.GetCount() - 1;  // the end mark belongs to no row
    if (rowStart < 0 || rowStart > textEnd || rowEnd < rowStart) return 0;
    rowEnd = std::min(rowEnd, textEnd);
    CStoreUnitCursor units(store, CStoreUnitCursor::Direction::kForward);
    CCode48Item cellItems(&store);
    for (int32_t pos = rowStart; pos < rowEnd;) {
        const item_scan::Element element = item_scan::ReadElement(units, pos);
        // A damaged item cannot be stepped over: the cells found so far stand.
        if (element.kind == item_scan::ElementKind::kDamaged || element.length < 1) {
            damaged_ = true;
            break;
        }
        Code48Header header;
        if (element.kind == item_scan::ElementKind::kOtherItem && item_scan::IsItemAt(units, pos, item_type::kCode48) &&
            cellItems.ReadHeader(pos, header, nullptr) != 0) {
            // Each cell is stored as running to the row's end and cut back when the next item
            // turns up. In a row 100 to 150 with six-unit items at 100 and 120, the first text is
            // 106 to 120, the second 126 to 150.
            if (!cells_.empty()) cells_.back().TextEnd = pos;
            KeisenRowCell cell;
            cell.ItemPos = pos;
            cell.TextStart = pos + element.length;
            cell.TextEnd = rowEnd;
            cell.Header = {header.value1, header.value2, header.value3, header.flags, header.textLength};
            cells_.push_back(cell);
        }
        pos += element.length;  // an item never reaches past the end mark
    }
    return 1;
}

const KeisenRowCell* CKeisenRowCells::GetCell(int32_t index) const {
    return index >= 0 && index < GetCount() ? &cells_[static_cast<size_t>(index)] : nullptr;
}

int32_t CKeisenRowCells::FindCellOfPosition(int32_t pos) const {
    for (int32_t i = 0; i < GetCount(); ++i) {
        const KeisenRowCell& cell = cells_[static_cast<size_t>(i)];
        // Positions before the first cell item match nothing.
        if (cell.ItemPos <= pos && pos < cell.TextEnd) return i;
    }
    return -1;
}

int32_t CKeisenRowCells::FindCellOfColumn(int32_t x) const {
    for (int32_t i = 0; i < GetCount(); ++i) {
        const KeisenCellHeader& header = cells_[static_cast<size_t>(i)].Header;
        // End is exclusive, so a column on a shared edge belongs to the cell that starts there.
        if (header.First <= x && x < header.End) return i;
    }
    return -1;
}

}  // namespace vlk
