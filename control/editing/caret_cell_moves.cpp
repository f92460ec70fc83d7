// The caret's moves between the cells of a ruled-line table row (codes 6, 7, 8), to its ruled
// lines (29, 30), the tab step outside tables (8) and the step between the input fields of a
// form (33). A row's cells are read from its text's cell items.
#include <algorithm>
#include <iterator>
#include <vector>

#include "control/editing/caret_field_flags.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/keisen/keisen_row_cells.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// The cells of the cursor's current line; none when it is no table row or cannot be read.
void LoadRowCells(CParaCursor& cursor, CKeisenRowCells& cells) {
    cells.Clear();
    CAAreaLayout* area = cursor.GetAreaLayout();
    CTextStore* store = area != nullptr ? area->Table().TextStore() : nullptr;
    const int32_t start = cursor.GetParaStart();
    if (store == nullptr || start < 0 || cursor.IsKeisenPara() == 0) return;
    static_cast<void>(cells.Load(*store, start, start + std::max(cursor.GetParaLength(), 0)));
}

// The half positions where the row's ruled lines stand: both edges of every cell, in order.
std::vector<int32_t> RuledLinePositions(const CKeisenRowCells& cells) {
    std::vector<int32_t> positions;
    for (int32_t i = 0; i < cells.GetCount(); ++i) {
        const KeisenRowCell* cell = cells.GetCell(i);
        positions.push_back(cell->Header.First);
        positions.push_back(cell->Header.End);
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

// The ruled line after (before) half cell at, passing one right next to it; -1 none.
int32_t NextRuledLine(const std::vector<int32_t>& positions, int32_t at, bool right) {
    if (right) {
        auto it = std::upper_bound(positions.begin(), positions.end(), at);
        if (it != positions.end() && *it == at + 1) ++it;
        return it != positions.end() ? *it : -1;
    }
    auto it = std::lower_bound(positions.begin(), positions.end(), at);
    if (it != positions.begin() && *std::prev(it) == at - 1) --it;
    return it != positions.begin() ? *std::prev(it) : -1;
}

// Loads the cells of the cursor's current line; the cell that holds the index, -1 none. The
// caret at the end of a cell's text stands in that cell, not in the next cell's marker.
int32_t LoadCellAt(CParaCursor& cursor, int32_t index, CKeisenRowCells& cells) {
    LoadRowCells(cursor, cells);
    if (index < 0) return -1;
    for (int32_t i = 0; i < cells.GetCount(); ++i) {
        const KeisenRowCell* cell = cells.GetCell(i);
        if (cell->TextStart <= index && index <= cell->TextEnd) return i;
    }
    return cells.FindCellOfPosition(index);
}

// The start of a cell's text; -1 for a cell that does not exist.
int32_t CellTextStart(const CKeisenRowCells& cells, int32_t cell) {
    const KeisenRowCell* target = cells.GetCell(cell);
    return target != nullptr ? target->TextStart : -1;
}

}  // namespace

int32_t CEditCaret::MoveDownCell() {
    CParaCursor& cursor = GetCursor();
    if (cursor.IsKeisenPara() == 0) return MoveStartOfNextLine();
    CKeisenRowCells cells;
    const int32_t cell = LoadCellAt(cursor, CaretCharIndex(), cells);
    if (cell < 0) return NoTarget();
    const KeisenCellHeader& header = cells.GetCell(cell)->Header;
    const int32_t column = header.First + (header.End - header.First) / 2;
    // Down the table's rows to the first cell under the column that does not continue the
    // caret's cell.
    int32_t line = position_.Line;
    for (;;) {
        const int32_t next = NextUsablePara(line);
        if (next == line || cursor.SeekPara(next) != next || cursor.IsKeisenPara() == 0) return NoTarget();
        line = next;
        CKeisenRowCells below;
        LoadRowCells(cursor, below);
        const int32_t found = below.FindCellOfColumn(column);
        if (found < 0) return NoTarget();
        if ((below.GetCell(found)->Header.Flags & KeisenCellHeader::kContinuesAbove) == 0) {
            return MoveToBoundary(CellTextStart(below, found), 1);
        }
    }
}

int32_t CEditCaret::MoveLeftCell() {
    CParaCursor& cursor = GetCursor();
    if (cursor.IsKeisenPara() == 0) return 0;
    CKeisenRowCells cells;
    const int32_t cell = LoadCellAt(cursor, CaretCharIndex(), cells);
    return MoveToBoundary(cell < 1 ? -1 : CellTextStart(cells, cell - 1), 0);
}

int32_t CEditCaret::MoveRightCell() {
    CParaCursor& cursor = GetCursor();
    if (cursor.IsKeisenPara() == 0) return MoveTabStep();
    CKeisenRowCells cells;
    const int32_t cell = LoadCellAt(cursor, CaretCharIndex(), cells);
    return MoveToBoundary(cell < 0 ? -1 : CellTextStart(cells, cell + 1), 1);
}

int32_t CEditCaret::MoveTabStep() {
    CParaCursor& cursor = GetCursor();
    CALayoutPoint origin;
    if (cursor.GetLineOrigin(position_.Item, origin, false) == 0) return NoTarget();
    const AreaContextPtr context =
        cursor.MakeParaContext(cursor.GetCurParaLayoutKey(), cursor.GetCurParaPage(), position_.Line, -1);
    if (context == nullptr) return NoTarget();
    const int32_t stop = context->NextTabStop(origin.X);
    int32_t item = stop > origin.X ? cursor.ClampLine(stop, 0) : -1;
    // The first item that starts at or after the stop, and never the caret's own.
    CALayoutPoint itemOrigin;
    if (item >= 0 && cursor.GetLineOrigin(item, itemOrigin, false) != 0 && itemOrigin.X < stop) ++item;
    if (item == position_.Item) ++item;
    const int32_t last = cursor.GetLastLineIndex();
    // A tab stop past the line: the start of the next line.
    if (item < 0 || item > last || cursor.GetLineExtentEnd(last) <= stop) return MoveStartOfNextLine();
    return MoveTo(item, position_.Line, -1, -1, 0, 1);
}

int32_t CEditCaret::MoveRightKeisen() {
    return MoveKeisenStep(true);
}

int32_t CEditCaret::MoveLeftKeisen() {
    return MoveKeisenStep(false);
}

int32_t CEditCaret::MoveKeisenStep(bool right) {
    CParaCursor& cursor = GetCursor();
    if (cursor.IsKeisenPara() == 0) return 0;
    CKeisenRowCells cells;
    const int32_t index = CaretCharIndex();
    const int32_t cell = LoadCellAt(cursor, index, cells);
    if (kind_ == caret_kind::kRuledLine) {
        const int32_t at = 2 * position_.Item + 1 + std::max(position_.ColumnHalf, 0);
        const int32_t target = NextRuledLine(RuledLinePositions(cells), at, right);
        if (target < 0) return NoTarget();
        int32_t item = 0;
        int32_t half = 0;
        SplitHalfCell(target, item, half);
        return PlaceRuledCursor(item, half, position_.LineHalf, 0);
    }
    // The text caret: the ruled line after it is the next cell's start; the one before it the
    // start of its own cell's text, or of the cell before when it stands there.
    if (cell < 0) return NoTarget();
    if (right) return MoveToBoundary(CellTextStart(cells, cell + 1), 1);
    const bool atCellStart = index <= CellTextStart(cells, cell);
    return MoveToBoundary(CellTextStart(cells, atCellStart ? cell - 1 : cell), 0);
}

int32_t CEditCaret::InputFieldEndingItem(int32_t item) {
    CParaCursor& cursor = GetCursor();
    CAAreaLayout* area = cursor.GetAreaLayout();
    CTextFieldAccess* fields = area != nullptr ? area->Table().FieldAccess() : nullptr;
    const int32_t last = fields != nullptr ? cursor.LastElementOfItem(item) : -1;
    return last >= 0 && IsInputFieldKind(fields->GetFieldKind(last)) ? last : -1;
}

int32_t CEditCaret::ItemEndsWithInputField(int32_t item) { return InputFieldEndingItem(item) >= 0 ? 1 : 0; }

int32_t CEditCaret::JumpFieldLineEnd() {
    CParaCursor& cursor = GetCursor();
    // The caret stands right after the item that ends with the field.
    if (ItemEndsWithInputField(position_.Item - 1) == 0) return 0;
    const int32_t line = position_.Line;
    const int32_t next = NextUsablePara(line);
    if (next == line || cursor.SeekPara(next) != next) return 0;
    const int32_t last = cursor.GetLastLineIndex();
    int32_t item = cursor.ClampLine(rememberedX_, 0);
    while (item >= 0 && item < last && cursor.IsLineFlagged400(item) != 0) ++item;
    // The remembered x lies after the field: the item at that x can be the one after its item.
    if (ItemEndsWithInputField(item) == 0 && item > 0 && ItemEndsWithInputField(item - 1) != 0) --item;
    const int32_t end = ItemEndsWithInputField(item) != 0 ? cursor.GetPosInLine(item, -1, false) : -1;
    if (end < 0) {
        static_cast<void>(SeekCaretPara());
        return 0;
    }
    return MoveToCharIndex(end, 0, 1);
}

}  // namespace vlk
