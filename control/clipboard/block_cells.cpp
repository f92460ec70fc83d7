#include "control/clipboard/block_cells.h"

#include <algorithm>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op_temp_text.h"
#include "control/clipboard/transfer_reader_merge.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/para_table.h"
#include "control/keisen/keisen_row_cells.h"
#include "control/layout/line_records.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

namespace code = transfer_code;

// The end of the text [start, end) before the breaks that end its row.
int32_t EndBeforeBreaks(CTextStore& text, int32_t start, int32_t end) {
    for (char16_t unit = 0; end > start && text.GetChars(end - 1, 1, &unit) == 1 && layout_code::IsBreakCode(unit);
         --end) {
    }
    return end;
}

int32_t CellTextEnd(CTextStore& text, const KeisenRowCell& cell) {
    return EndBeforeBreaks(text, cell.TextStart, cell.TextEnd);
}

// Where the text of a run begins after the row's attribute blocks that open it.
int32_t AfterAttributeBlocks(CTextStore& text, int32_t end) {
    CStoreUnitCursor units(text, CStoreUnitCursor::Direction::kForward);
    int32_t pos = 0;
    while (pos < end && item_scan::IsItemAt(units, pos, item_type::kAttrBlock)) {
        const item_scan::Element element = item_scan::ReadElement(units, pos);
        if (element.kind == item_scan::ElementKind::kDamaged || element.length < 1) break;
        pos += element.length;
    }
    return std::min(pos, end);
}

CTransferUnits UnitsOfSpan(const CTransferUnits& run, int32_t start, int32_t end) {
    const auto from = static_cast<size_t>(start);
    const auto length = static_cast<size_t>(end - start);
    return {run.units.substr(from, length),
            {run.records.begin() + static_cast<std::ptrdiff_t>(from),
             run.records.begin() + static_cast<std::ptrdiff_t>(from + length)}};
}

// The cells of the table row on the cursor's line and the cell that holds `at`; -1 when the line
// is no row with cells or no cell holds `at`.
int32_t LoadRowCells(CEditParaCursor& cursor, CTextStore& text, int32_t at, CKeisenRowCells& cells) {
    const int32_t line = cursor.SeekCharIndex(at);
    if (line < 0) return -1;
    const int32_t start = cursor.GetTable().GetParaStart(line);
    const int32_t end = cursor.GetTable().GetParaEnd(line);
    if (start < 0 || end < start || cells.Load(text, start, end) == 0) return -1;
    // A place in the row's opening attribute block stands before its first cell.
    const KeisenRowCell* first = cells.GetCell(0);
    if (first != nullptr && at >= start && at < first->ItemPos) return 0;
    return cells.FindCellOfPosition(at);
}

}  // namespace

std::vector<CTransferUnits> CellTextsOfRun(CDocTextStores& stores, const CTransferUnits& run) {
    std::vector<CTransferUnits> texts;
    if (run.units.empty() || run.records.size() != run.units.size()) return texts;
    CTemporaryText scratch(stores);
    CTextStore* store = scratch.Store();
    const auto n = static_cast<int32_t>(run.units.size());
    if (store == nullptr || store->InsertCharsWithAttrs(0, n, run.units.data(), run.records.data()) != n) {
        throw CpErrorCode(code::kNoMemory);
    }
    CKeisenRowCells cells;
    if (cells.Load(*store, 0, n) == 0) return texts;
    texts.reserve(static_cast<size_t>(cells.GetCount()) + 1);
    // A band that begins inside a cell copies the rest of that cell without its cell item.
    const int32_t lead = AfterAttributeBlocks(*store, n);
    const int32_t firstItem = cells.GetCount() > 0 ? cells.GetCell(0)->ItemPos : n;
    if (lead < firstItem) texts.push_back(UnitsOfSpan(run, lead, EndBeforeBreaks(*store, lead, firstItem)));
    for (int32_t i = 0; i < cells.GetCount(); ++i) {
        const KeisenRowCell& cell = *cells.GetCell(i);
        texts.push_back(UnitsOfSpan(run, cell.TextStart, CellTextEnd(*store, cell)));
    }
    return texts;
}

int32_t CellOfPlace(CEditParaCursor& cursor, CTextStore& text, int32_t at) {
    CKeisenRowCells row;
    return LoadRowCells(cursor, text, at, row);
}

bool RowTakesCells(CEditParaCursor& cursor, CTextStore& text, int32_t at, int32_t cell, int32_t cells) {
    CKeisenRowCells row;
    static_cast<void>(LoadRowCells(cursor, text, at, row));  // the row's cells, whichever holds `at`
    return cell >= 0 && row.GetCount() - cell >= std::max(cells, 1);
}

void PasteRowCells(CEditParaCursor& cursor, CTextStore& text, int32_t at, int32_t cell,
                   const std::vector<CTransferUnits>& cells) {
    CKeisenRowCells row;
    static_cast<void>(LoadRowCells(cursor, text, at, row));  // the row's cells, whichever holds `at`
    const int32_t first = cell;
    const auto count = static_cast<int32_t>(cells.size());
    if (count == 0 || first < 0 || row.GetCount() - first < count) throw CpErrorCode(code::kBlockNotJoinable);
    for (int32_t i = count - 1; i >= 0; --i) {
        const KeisenRowCell& cell = *row.GetCell(first + i);
        const CTransferUnits& copied = cells[static_cast<size_t>(i)];
        const int32_t old = CellTextEnd(text, cell) - cell.TextStart;
        if (old > 0 && (cursor.SeekCharIndex(cell.TextStart) < 0 ||
                        cursor.DeleteChars(cell.TextStart, old, false) != old)) {
            throw CpErrorCode(code::kNoMemory);
        }
        const auto n = static_cast<int32_t>(copied.units.size());
        if (n > 0 && (cursor.SeekCharIndex(cell.TextStart) < 0 ||
                      cursor.InsertNoRelayout(cell.TextStart, copied.units, copied.records) != n)) {
            throw CpErrorCode(code::kNoMemory);
        }
    }
}

}  // namespace vlk
