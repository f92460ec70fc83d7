/*
 * Gives the column code access to one row through the paragraph cursor: geometry and cells come
 * from the layout, characters and cell items from the text store. OpenRow moves the cursor and
 * sets row_, which the cell queries, HalfToOffset and NoteChange rely on, so it must come first.
 * Edits go to the text store and do not move the layout's positions by themselves; NoteChange
 * passes the shift on. A missing layout, accessor or store is answered with false, 0, -1 or
 * another neutral value.
 */
#include "control/tablerows/keisen_cursor_row.h"

#include <algorithm>

#include "control/clipboard/transfer_op.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_cell_queries.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

constexpr int32_t kSkippedItemType = 12;

}  // namespace

uint32_t CKeisenCursorRow::ViewModeBits() const { return cursor_.GetState().IsDraftView() ? 0x1u : 0u; }

bool CKeisenCursorRow::MakeMeasure(int32_t row, bool /*renew*/, KeisenRowMeasure& out) {
    CAAreaLayout* area = cursor_.GetAreaLayout();
    if (area == nullptr || row < 0) return false;
    out.LineAdvance = std::max(area->Lines().GetLineAdvanceAt(row), 0);
    // A blank is as wide as the first half position of the row, and at least 1 because widths are
    // divided by it.
    out.BlankWidth = std::max(area->Lines().HalfPitchToOffset(row, 1) - area->Lines().HalfPitchToOffset(row, 0), 1);
    // Proportions of 1 and 0 let a width count in full when it is turned into blanks.
    out.Proportion1 = 1;
    out.Proportion2 = 0;
    return true;
}

bool CKeisenCursorRow::OpenRow(int32_t row, uint32_t /*modeWord*/, KeisenAlignLine& out) {
    CAAreaLayout* area = cursor_.GetAreaLayout();
    // The paragraph start and length below are those of the cursor's current paragraph, so the
    // seek has to land on this very row.
    if (area == nullptr || row < 0 || cursor_.SeekPara(row) != row) return false;
    row_ = row;
    out = KeisenAlignLine{};
    out.ParaStart = cursor_.GetParaStart();
    out.ParaLength = cursor_.GetParaLength();
    if (out.ParaStart < 0 || out.ParaLength < 0) return false;
    out.FirstLineStart = PastAttributeBlock(out.ParaStart);
    // There are two half positions to a unit of advance; the limit of INT32_MAX / 2 keeps 2 *
    // advance from overflowing.
    const int32_t advance = std::clamp(area->Lines().GetLineAdvanceAt(row), 0, INT32_MAX / 2);
    out.WidthWord = area->Lines().HalfPitchToOffset(row, 2 * advance);
    // A row without a line layout still opens, with no elements, and column measuring then finds
    // no text in it.
    if (CALineItemArray* items = cursor_.GetParaLineLayout(row)) {
        for (int32_t i = 0; i < items->ItemCount; ++i) {
            const CALineItem* item = items->GetItem(i);
            if (item == nullptr) break;
            KeisenLineElement e;
            e.X = item->X;
            e.Lead = item->SpaceBefore;
            // The space after an item and its extra width count as part of it, so the item's right
            // edge includes them.
            e.Width = item->Width + item->SpaceAfter + item->Extra;
            e.Pos = item->Pos;
            e.Code = item->Code;
            e.Flags = item->Flags;
            e.Style = static_cast<uint16_t>(item->FormatId);
            out.Elements.push_back(e);
        }
        if (!out.Elements.empty()) out.LastRightLimit = out.Elements.back().Right();
    }
    const CALayoutLine* line = area->GetLine(row);
    out.HasCells = line != nullptr && line->Cells != nullptr && !line->Cells->Cells.empty();
    return true;
}

int32_t CKeisenCursorRow::HalfToOffset(int32_t half) {
    CAAreaLayout* area = cursor_.GetAreaLayout();
    return area != nullptr ? area->Lines().HalfPitchToOffset(row_, half) : 0;
}

// Returns rowStart unchanged when there is no store, the position is negative or no attribute
// block starts there.
int32_t CKeisenCursorRow::PastAttributeBlock(int32_t rowStart) {
    CTextAccessor* accessor = cursor_.GetTextAccessor();
    CTextStore* store = accessor != nullptr ? accessor->GetTextStore() : nullptr;
    if (store == nullptr || rowStart < 0) return rowStart;
    CAttrBlock block(store);
    return block.Attach(rowStart) != 0 ? rowStart + block.Length() : rowStart;
}

// Works on the cursor's current paragraph, not on row_. After the attribute block it steps over
// items of type 12 and stops at the first other item or at the paragraph's end.
int32_t CKeisenCursorRow::RowTextStart() {
    const int32_t start = cursor_.GetParaStart();
    const int32_t end = start + std::max(cursor_.GetParaLength(), 0);
    int32_t pos = PastAttributeBlock(start);
    while (pos >= 0 && pos < end) {
        int32_t length = 0;
        // A length of zero or less must stop the loop, since pos would not advance.
        if (cursor_.ParseItemAt(pos, length) != kSkippedItemType || length <= 0) break;
        pos += length;
    }
    return pos;
}

int32_t CKeisenCursorRow::CellCount() {
    CAAreaLayout* area = cursor_.GetAreaLayout();
    const CALayoutLine* line = area != nullptr ? area->GetLine(row_) : nullptr;
    return line != nullptr && line->Cells != nullptr ? static_cast<int32_t>(line->Cells->Cells.size()) : 0;
}

int32_t CKeisenCursorRow::CellItemPos(int32_t cell) {
    CAAreaLayout* area = cursor_.GetAreaLayout();
    const CALineCell* c = area != nullptr ? area->Cells().CellAt(row_, cell) : nullptr;
    // The item starts MarkerLength units before its text: text at 112 behind a marker of 12 gives
    // 100.
    return c != nullptr ? c->TextStart - c->MarkerLength : -1;
}

int32_t CKeisenCursorRow::CellTextStart(int32_t cell) {
    CAAreaLayout* area = cursor_.GetAreaLayout();
    return area != nullptr ? area->Cells().GetCellTextStartAt(row_, cell) : -1;
}

int32_t CKeisenCursorRow::CellTextEnd(int32_t cell) {
    CAAreaLayout* area = cursor_.GetAreaLayout();
    return area != nullptr ? area->Cells().GetCellTextEndAt(row_, cell) : -1;
}

// The layout keeps no style classes of its own yet: every style word is of class 0.
int32_t CKeisenCursorRow::StyleClass(uint32_t /*style*/) { return 0; }

void CKeisenCursorRow::Refresh() {
    const int32_t current = cursor_.GetCurrentPara();
    if (current >= 0) static_cast<void>(cursor_.GetTable().GetLineLayout(current, true));
}

void CKeisenCursorRow::EnterDrawLock() { cursor_.GetState().GetControl().EnterDrawLock(1); }
void CKeisenCursorRow::LeaveDrawLock() { cursor_.GetState().GetControl().LeaveDrawLock(); }

// Hands out the accessor only for a position that holds a unit; the position just behind the last
// one gives null. InsertUnit therefore takes the accessor directly, so that a unit can be added at
// the end.
CTextAccessor* CKeisenCursorRow::AccessorAt(int32_t pos) {
    CTextAccessor* accessor = cursor_.GetTextAccessor();
    return accessor != nullptr && pos >= 0 && pos < accessor->GetLength() ? accessor : nullptr;
}

// Binds the caller's item, built on a null store, to the real one. On false it stays unbound and
// must not be used.
bool CKeisenCursorRow::WithCells(CCode48Item& out) {
    CTextAccessor* accessor = cursor_.GetTextAccessor();
    if (accessor == nullptr || accessor->GetTextStore() == nullptr) return false;
    out = CCode48Item(accessor->GetTextStore());
    return true;
}

bool CKeisenCursorRow::ReadChar(int32_t pos, char16_t& out) {
    CTextAccessor* accessor = AccessorAt(pos);
    if (accessor == nullptr) return false;
    out = accessor->GetChar(pos);
    return true;
}

bool CKeisenCursorRow::ReadRecord(int32_t pos, CTextAttrRecord& out) {
    CTextAccessor* accessor = AccessorAt(pos);
    return accessor != nullptr && accessor->GetCharAttr(pos, out);
}

uint16_t CKeisenCursorRow::FieldKindAt(int32_t pos) {
    CTextAccessor* accessor = AccessorAt(pos);
    CTextFieldAccess* fields = accessor != nullptr ? accessor->GetFieldAccess() : nullptr;
    // 0xFFFF answers for a position outside the text or a text without field access.
    return fields != nullptr ? fields->GetFieldKind(pos) : 0xFFFF;
}

bool CKeisenCursorRow::ReadCellItem(int32_t pos, Code48Header& out, CTextAttrRecord* record) {
    CCode48Item cells(nullptr);
    return WithCells(cells) && cells.ReadHeader(pos, out, record) != 0;
}

// The cursor's rule for fields: a field it would keep (a protected one, or a frame anchor whose
// frame cannot go) refuses the deletion; cell items go with their cells.
bool CKeisenCursorRow::TransferAllowsDelete(int32_t pos, int32_t n) {
    CTextAccessor* accessor = AccessorAt(pos);
    CTextFieldAccess* fields = accessor != nullptr ? accessor->GetFieldAccess() : nullptr;
    CCode48Item cells(nullptr);
    // Without field access nothing can be checked, so the deletion is refused.
    if (fields == nullptr || !WithCells(cells)) return false;
    for (int32_t p = pos; p < pos + n; ++p) {
        const int32_t cellLength = cells.GetLength(p);
        if (cellLength > 0) {
            // One less than the item's length, because the loop adds one: an item of 12 units at
            // 100 puts p at 111, and the next round looks at 112.
            p += cellLength - 1;
        } else if (fields->IsFieldAt(p) && cursor_.IsFieldDeletable(p) == 0) {
            return false;
        }
    }
    return true;
}

int32_t CKeisenCursorRow::InsertUnit(int32_t pos, char16_t unit) {
    CTextAccessor* accessor = cursor_.GetTextAccessor();
    return accessor != nullptr ? accessor->InsertChars(pos, 1, &unit) : 0;
}

int32_t CKeisenCursorRow::InsertCellItem(int32_t pos, const Code48Header& header, const CTextAttrRecord* record) {
    CCode48Item cells(nullptr);
    if (!WithCells(cells)) return 0;
    // The new item carries no text, so kHasText is cleared along with the zero length. With the
    // flag left on, the item would be read as one unit longer than its bare 12-unit header.
    return cells.Insert(pos, header.value1, header.value2, header.value3, header.flags & ~CCode48Item::kHasText, 0,
                        nullptr, record);
}

// Selector 1 changes the first half position and any other value the end.
bool CKeisenCursorRow::SetCellValue(int32_t pos, int32_t which, uint16_t value) {
    CCode48Item cells(nullptr);
    if (!WithCells(cells)) return false;
    return (which == 1 ? cells.SetValue1(pos, value) : cells.SetValue2(pos, value)) == 1;
}

bool CKeisenCursorRow::SetCellFlags(int32_t pos, uint16_t flags) {
    CCode48Item cells(nullptr);
    return WithCells(cells) && cells.SetFlags(pos, flags) == 1;
}

int32_t CKeisenCursorRow::DeleteChars(int32_t pos, int32_t n, bool& marked) {
    // Set before the checks, so a refused call also leaves marked false.
    marked = false;
    CTextAccessor* accessor = AccessorAt(pos);
    // The stretch must lie wholly inside the text; one that runs past the end is refused, not
    // shortened.
    if (accessor == nullptr || n <= 0 || pos + n > accessor->GetLength()) return 0;
    return CTransferOp::DeleteParaChars(*accessor, pos, n, marked);
}

int32_t CKeisenCursorRow::RemoveCellItem(int32_t pos) {
    CCode48Item cells(nullptr);
    // Checks for a cell item first, so a position holding something else returns 0 and leaves the
    // text as it was.
    if (!WithCells(cells) || !cells.IsCode48At(pos)) return 0;
    return cells.Delete(pos);
}

// With note the cursor is told of the change; without it only the line positions in the layout
// table are shifted. The two calls take row_ and pos in opposite order.
void CKeisenCursorRow::NoteChange(int32_t pos, int32_t delta, bool note) {
    if (note) {
        cursor_.NoteInserted(pos, row_, delta);
        return;
    }
    if (CAAreaLayout* area = cursor_.GetAreaLayout()) area->Table().ShiftLinePositions(row_, pos, delta);
}

}  // namespace vlk
