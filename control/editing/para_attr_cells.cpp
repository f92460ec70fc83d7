// The alignment of a box range: the ruled-line cells the box covers take it in their cell
// items, in place of the paragraphs' own alignment.

#include <algorithm>

#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/keisen/keisen_row_cells.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/code48_item.h"

namespace vlk {

namespace {

// The alignments a cell item holds (255 is unset and is not given here).
constexpr int32_t kMostCellAlignment = 4;

}  // namespace

bool CStyleParaCursorEx::LoadRowCells(int32_t line, CTextStore& store, CKeisenRowCells& cells) {
    if (SeekPara(line) < 0 || IsKeisenPara() == 0) return false;
    const int32_t start = GetParaStart();
    return cells.Load(store, start, start + std::max(GetParaLength(), 0)) != 0 && cells.GetCount() > 0;
}

int CStyleParaCursorEx::SetCellAlignmentInRange(const CRangeUnit& range, int32_t alignment) {
    CParaSpan span;
    if (alignment < 0 || alignment > kMostCellAlignment || !RangeParaSpan(range, span)) return 0;
    CAAreaLayout* area = GetAreaLayout();
    CTextStore* store = area != nullptr ? area->Table().TextStore() : nullptr;
    if (store == nullptr) return 0;
    // The box's columns: from the cell of its start to the cell of its end.
    CKeisenRowCells first;
    CKeisenRowCells last;
    if (!LoadRowCells(span.first, *store, first) || !LoadRowCells(span.last, *store, last)) return 0;
    const int32_t a = std::max(first.FindCellOfPosition(range.GetStartPos().CharIndex), 0);
    const int32_t found = last.FindCellOfPosition(range.GetEndPos().CharIndex);
    const int32_t b = found >= 0 ? found : last.GetCount() - 1;
    const KeisenCellHeader& from = first.GetCell(a)->Header;
    const KeisenCellHeader& to = last.GetCell(b)->Header;
    const int32_t left = std::min(from.First, to.First);
    const int32_t right = std::max(from.End, to.End);
    CCode48Item items(store);
    bool changed = false;
    for (int32_t line = span.first; line <= span.last; ++line) {
        CKeisenRowCells cells;
        if (!LoadRowCells(line, *store, cells)) continue;
        for (int32_t i = 0; i < cells.GetCount(); ++i) {
            const KeisenRowCell& cell = *cells.GetCell(i);
            if (cell.Header.First >= right || cell.Header.End <= left || cell.Header.Align == alignment) continue;
            if (items.SetValue3(cell.ItemPos, static_cast<uint16_t>(alignment)) == 1) changed = true;
        }
    }
    if (!changed) return 0;
    static_cast<void>(RelayoutParas(span.first, span.last));
    return 1;
}

}  // namespace vlk
