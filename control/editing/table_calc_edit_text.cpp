#include "control/editing/table_calc_edit_text.h"

#include <algorithm>
#include <limits>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/keisen/keisen_row_cells.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// A cell's text is read up to this many units for its number.
constexpr size_t kNumberChars = 20;
// The alignment a cell item gives its text: right.
constexpr uint16_t kResultCellAlignment = 2;

bool IsBlank(char16_t unit) { return unit == u'\t' || unit == u' ' || unit == u'\u3000'; }

}  // namespace

CTableCalcEditText::CTableCalcEditText(CEditPublic& root) : root_(root), cursor_(root.GetLayoutState()) {
    if (root_.GetEditCursor().PrepareCaret(root_.GetCaret()) == 0) return;
    CTextPos position;
    root_.GetCaret().CopyPos(position);
    CTextStore* store = nullptr;
    if (cursor_.SelectText(position.TextId) == 0 || root_.GetTextStores() == nullptr ||
        !root_.GetTextStores()->FindStore(position.TextId, store))
        return;
    store_ = store;
}

ITableCalcText::RowState CTableCalcEditText::GetRowState(int32_t paragraph) {
    if (store_ == nullptr || paragraph < 0 || cursor_.GetTable().EnsurePara(paragraph) == 0 ||
        cursor_.SeekPara(paragraph) != paragraph)
        return kNoParagraph;
    return cursor_.IsKeisenPara() != 0 ? kRow : kNotARow;
}

bool CTableCalcEditText::GetRowCells(int32_t paragraph, std::vector<CalcCellMark>& cells) {
    if (GetRowState(paragraph) != kRow) return false;
    const int32_t start = cursor_.GetTable().GetParaStart(paragraph);
    const int32_t end = cursor_.GetTable().GetParaEnd(paragraph);
    CKeisenRowCells row;
    if (start < 0 || end < start || row.Load(*store_, start, end) == 0) return false;
    for (int32_t i = 0; i < row.GetCount(); ++i) {
        const KeisenRowCell& cell = *row.GetCell(i);
        const auto column = static_cast<int16_t>(std::clamp<int32_t>(cell.Header.First, std::numeric_limits<int16_t>::min(),
                                                                     std::numeric_limits<int16_t>::max()));
        cells.push_back(CalcCellMark{column, cell.ItemPos, cell.TextStart});
    }
    return true;
}

bool CTableCalcEditText::GetCaret(int32_t& paragraph, int32_t& position) {
    if (store_ == nullptr) return false;
    CTextPos caret;
    root_.GetCaret().CopyPos(caret);
    if (caret.CharIndex < 0) return false;
    paragraph = caret.Line;
    position = caret.CharIndex;
    return true;
}

CalcCellText CTableCalcEditText::ReadCellText(int32_t textStart) {
    CalcCellText text;
    if (store_ == nullptr || textStart < 0) return text;
    CStoreUnitCursor units(*store_, CStoreUnitCursor::Direction::kForward);
    const int32_t end = store_->GetCount();
    int32_t pos = textStart;
    while (pos < end) {
        char16_t unit = 0;
        if (store_->GetChars(pos, 1, &unit) != 1 || layout_code::IsBreakCode(unit)) break;
        if (unit == item_unit::kItemStart) {
            if (item_scan::IsItemAt(units, pos, item_type::kCode48)) break;
            const item_scan::Element element = item_scan::ReadElement(units, pos);
            if (element.kind == item_scan::ElementKind::kDamaged || element.length < 1) break;
            // A cell that begins with a field is the field's: its text is not read as a number.
            if (pos == textStart && element.kind == item_scan::ElementKind::kField) text.kind = CalcCellKind::kField49;
            pos += element.length;
            continue;
        }
        if (!IsBlank(unit) && text.numberText.size() < kNumberChars && text.kind == CalcCellKind::kPlain)
            text.numberText += unit;
        ++pos;
    }
    text.length = pos - textStart;
    return text;
}

std::vector<uint16_t> CTableCalcEditText::GetMarkData(int32_t markPos) {
    std::vector<uint16_t> data;
    if (store_ == nullptr) return data;
    CCode48Item item(store_);
    const uint16_t length = item.GetTextLength(markPos);
    if (length == 0 || length == 0xFFFF) return data;
    std::u16string units(length, u'\0');
    if (item.GetText(markPos, units.data(), length) != length) return data;
    data.assign(units.begin(), units.end());
    return data;
}

bool CTableCalcEditText::SetMarkData(int32_t paragraph, int32_t markPos, std::span<const uint16_t> units) {
    if (store_ == nullptr || !BeginChange()) return false;
    CCode48Item item(store_);
    if (!item.IsCode48At(markPos)) return false;
    const std::u16string text(units.begin(), units.end());
    const int32_t delta = item.SetText(markPos, static_cast<int32_t>(text.size()), text.data());
    // The item changed in the store itself: the later lines shift by its change of length, and
    // the layout reads the row's cell items again (it keeps each item's length).
    if (delta != 0) {
        cursor_.NoteInserted(markPos, paragraph, delta);
        if (CAAreaLayout* area = cursor_.GetAreaLayout()) area->Table().RereadRowsFrom(paragraph);
    }
    if (item.GetTextLength(markPos) != (text.empty() ? 0 : text.size())) return false;
    return Relayout(paragraph);
}

bool CTableCalcEditText::IsProtected() { return cursor_.IsFieldMode(); }

bool CTableCalcEditText::WriteCellText(int32_t paragraph, const CalcCellMark& cell, const std::u16string& text) {
    const CalcCellText current = ReadCellText(cell.textStart);
    // Results go into plain cells only: a cell that begins with a field keeps it.
    if (store_ == nullptr || current.kind != CalcCellKind::kPlain || !BeginChange()) return false;
    if (cursor_.SeekCharIndex(cell.textStart) < 0) return false;
    if (current.length > 0 && cursor_.DeleteChars(cell.textStart, current.length, false) != current.length) return false;
    const auto n = static_cast<int32_t>(text.size());
    const std::vector<CTextAttrRecord> records(text.size(), CTextAttrRecord::Blank());
    if (n > 0 && (cursor_.SeekCharIndex(cell.textStart) < 0 || cursor_.InsertNoRelayout(cell.textStart, text, records) != n))
        return false;
    // A cell that received a result shows it on the right.
    CCode48Item mark(store_);
    if (mark.GetValue3(cell.markPos) != kResultCellAlignment)
        static_cast<void>(mark.SetValue3(cell.markPos, kResultCellAlignment));  // the result stands either way
    return Relayout(paragraph);
}

void CTableCalcEditText::ShowResults(int32_t, int32_t) {
    static_cast<void>(root_.GetCaret().Reposition());  // a caret that cannot be placed stays
    root_.RedrawView(0);
}

bool CTableCalcEditText::BeginChange() {
    if (cursor_.IsEditingDisapproved()) return false;
    if (!undoStored_) cursor_.StoreUndoForEdit();
    undoStored_ = true;
    return true;
}

bool CTableCalcEditText::Relayout(int32_t paragraph) {
    return cursor_.SeekPara(paragraph) == paragraph && cursor_.RelayoutParasKeisen(paragraph, -1) != 0;
}

}  // namespace vlk
