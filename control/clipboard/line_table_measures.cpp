/*
 * Walks the lines of each copied range and keeps two maxima over all ranges: the column count of
 * the lines that are table rows, and the entry count of the largest row grid read from them. The
 * property is written once, after the walk, so ranges without a table row leave it untouched.
 */
#include "control/clipboard/line_table_measures.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "control/clipboard/block_rows.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_op.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_table.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Clamped before narrowing, so that a large count saturates instead of wrapping: 40000 columns
// give 65535, not 14464.
uint16_t Doubled(int64_t columns) { return static_cast<uint16_t>(std::clamp<int64_t>(2 * columns, 0, 0xFFFF)); }

}  // namespace

void MeasureLineTables(CEditPublic& root, std::span<const CTransferRange> ranges, CPasteProperty& property) {
    bool found = false;
    int64_t lineColumns = 0;
    int64_t widestGrid = 0;
    for (const CTransferRange& range : ranges) {
        CTextStore* text = nullptr;
        if (root.GetTextStores() == nullptr || !root.GetTextStores()->FindStore(range.textId, text) || text == nullptr) {
            continue;
        }
        CEditParaCursor cursor(root.GetLayoutState());
        if (cursor.SelectText(range.textId) == 0) continue;
        const int32_t first = cursor.SeekCharIndex(range.start);
        for (int32_t line = std::max(first, 0); first >= 0 && cursor.GetTable().EnsurePara(line) != 0; ++line) {
            if (cursor.SeekPara(line) != line) break;
            const int32_t start = cursor.GetParaStart();
            // The first line is measured even when the range ends at its start, so an empty range
            // still counts its line.
            if (start < 0 || (line > first && start >= range.end)) break;
            if (cursor.IsKeisenPara() == 0) continue;
            // Set before the grid is read: a row whose grid can't be read still marks a table, and
            // columnMeasure stays 0 if no grid is read.
            found = true;
            lineColumns = std::max<int64_t>(lineColumns, LineColumnCount(cursor, line));
            std::vector<LineGridEntry> entries;
            if (ReadLineGridItem(*text, start, -1, entries)) {
                widestGrid = std::max<int64_t>(widestGrid, static_cast<int64_t>(entries.size()));
            }
        }
    }
    if (!found) return;
    property.tableInLines = true;
    property.lineMeasure = Doubled(lineColumns);
    property.columnMeasure = Doubled(widestGrid);
}

}  // namespace vlk
