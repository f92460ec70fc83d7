#include "control/editing/table_calc_edit_text.h"

#include <algorithm>
#include <limits>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_field_commands.h"
#include "control/editing/edit_public.h"
#include "control/editing/table_calc_highlight.h"
#include "control/editing/text_pos.h"
#include "control/keisen/keisen_row_cells.h"
#include "control/layout/line_records.h"
#include "control/layout/line_row_rules.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// A cell's text is read up to this many units for its number.
constexpr size_t kNumberChars = 20;
// The alignment a cell item gives its text: right.
constexpr uint16_t kResultCellAlignment = 2;

bool IsBlank(char16_t unit) { return unit == u'\t' || unit == u' ' || unit == u'\u3000'; }

// Switches the cell overflow watch on for its lifetime and off again, whatever happens.
class OverflowWatchScope {
public:
    OverflowWatchScope() { CellOverflowWatch() = {CACellOverflowWatch::kWatching, -1}; }
    ~OverflowWatchScope() { CellOverflowWatch() = {}; }
    OverflowWatchScope(const OverflowWatchScope&) = delete;
    OverflowWatchScope& operator=(const OverflowWatchScope&) = delete;

    // Switches the watch off; the position where a cell's room ended, -1 when every cell laid
    // out held its text.
    int32_t TakeOverflow() {
        const CACellOverflowWatch seen = CellOverflowWatch();
        CellOverflowWatch() = {};
        return seen.State == CACellOverflowWatch::kOverflowed ? seen.Position : -1;
    }
};


// The hiding depth after the item or end mark at pos: a parameter whose text is not shown
// hides it up to the end mark that closes it, together with every parameter nested in it.
int32_t HidingDepthAfter(CStoreUnitCursor& units, int32_t pos, item_scan::ElementKind kind, int32_t depth) {
    if (kind == item_scan::ElementKind::kEndMark) return std::max(depth - 1, 0);
    if (kind != item_scan::ElementKind::kParamItem) return depth;
    const bool shown = (units.UnitAt(pos + kParamFlagsUnit) & CTextFieldAccess::kVisibleParam) != 0;
    return depth > 0 || !shown ? depth + 1 : 0;
}

// The field kinds a result may go into: input fields (49) take it as text, numeral fields (50)
// as their value.
constexpr uint16_t kInputField = 49;
constexpr uint16_t kNumeralField = 50;
// The key of the parameter that holds a field's shown result.
constexpr int32_t kResultKey = 0;

// Where a result written into the cell whose text begins with the field at pos goes: the field
// when it is of kind 49 or 50 and its first data unit has bit 0 clear, else the cell's text.
CalcCellKind ResultFieldKind(CTextFieldAccess& fields, int32_t pos) {
    const uint16_t kind = fields.GetFieldKind(pos);
    if (kind != kInputField && kind != kNumeralField) return CalcCellKind::kPlain;
    // The data lies inside the field item, which the store holds whole.
    const int32_t length = fields.GetFieldDataLength(pos);
    std::u16string data(static_cast<size_t>(std::max(length, 0)), u'\0');
    if (length < 1 || fields.GetFieldData(pos, data.data(), length) != length || (data[0] & 1) != 0)
        return CalcCellKind::kPlain;
    return kind == kInputField ? CalcCellKind::kField49 : CalcCellKind::kField50;
}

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
    if (cursor_.SeekPara(caret.Line) != caret.Line) return false;
    paragraph = caret.Line;
    position = -1;
    if (cursor_.IsLineFlagged400(caret.Item) != 0) return true;
    // A caret on no character (the ruled-line cursor, an item without text) counts from the
    // nearest item before it that has a position.
    position = caret.CharIndex;
    for (int32_t item = caret.Item - 1; position < 0 && item >= 0; --item) position = cursor_.GetPosInLine(item, 0, false);
    return true;
}

CalcCellText CTableCalcEditText::ReadCellText(int32_t textStart) {
    CalcCellText text;
    if (store_ == nullptr || textStart < 0) return text;
    if (CTextFieldAccess* fields = Fields(); fields != nullptr && fields->IsFieldAt(textStart)) {
        text.kind = ResultFieldKind(*fields, textStart);
        if (fields->GetFieldKind(textStart) == kNumeralField) {
            text.numberText = fields->ReadParamText(textStart, kResultKey).value_or(u"");
            text.fromField = true;
        }
    }
    CStoreUnitCursor units(*store_, CStoreUnitCursor::Direction::kForward);
    const int32_t end = store_->GetCount();
    int32_t pos = textStart;
    int32_t hidingDepth = 0;  // inside the text of a parameter that is not shown
    while (pos < end) {
        char16_t unit = 0;
        if (store_->GetChars(pos, 1, &unit) != 1 || layout_code::IsBreakCode(unit)) break;
        if (unit == item_unit::kItemStart || unit == item_unit::kEndMarkStart) {
            if (item_scan::IsItemAt(units, pos, item_type::kCode48)) break;
            const item_scan::Element element = item_scan::ReadElement(units, pos);
            if (element.kind == item_scan::ElementKind::kDamaged || element.length < 1) break;
            hidingDepth = HidingDepthAfter(units, pos, element.kind, hidingDepth);
            pos += element.length;
            continue;
        }
        if (hidingDepth == 0 && !IsBlank(unit) && text.numberText.size() < kNumberChars && !text.fromField)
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
    if (store_ == nullptr || !BeginChange()) return false;
    const CalcCellText current = ReadCellText(cell.textStart);
    // The overflow watch is on from the first change (the edits may lay the row out already):
    // a result its cell cannot hold is learnt of instead of getting a row of its own, and taken
    // back.
    OverflowWatchScope watch;
    bool written = false;
    switch (current.kind) {
        case CalcCellKind::kPlain: written = ReplacePlainCell(cell, current.length, text); break;
        case CalcCellKind::kField49: written = ReplaceFieldBody(cell.textStart, text); break;
        case CalcCellKind::kField50: written = SetNumeralValue(cell.textStart, text); break;
    }
    if (!written || !Relayout(paragraph)) return false;
    const int32_t overflowAt = watch.TakeOverflow();
    if (overflowAt < 0) return true;
    // A numeral field shows its value in a width of its own: no text of the result is there.
    if (current.kind != CalcCellKind::kField50 &&
        !TakeBackOverflow(paragraph, cell.column, current.kind, static_cast<int32_t>(text.size()), overflowAt)) {
        return false;
    }
    return Relayout(paragraph);
}

bool CTableCalcEditText::TakeBackOverflow(int32_t paragraph, int16_t column, CalcCellKind kind, int32_t length,
                                          int32_t overflowAt) {
    // The cell found anew, where the layout left it.
    std::vector<CalcCellMark> cells;
    if (!GetRowCells(paragraph, cells)) return true;
    const auto cell = std::find_if(cells.begin(), cells.end(), [&](const CalcCellMark& c) { return c.column == column; });
    if (cell == cells.end()) return true;
    const int32_t start = kind == CalcCellKind::kPlain ? cell->textStart : FieldBodyStart(cell->textStart);
    // A position outside the text written is another cell's room: this cell holds its result.
    if (start < 0 || overflowAt < cell->textStart || overflowAt >= start + length) return true;
    if (overflowAt <= start) return DeleteUnits(start, length);
    // Blanks that do not fit go; the number before them stays.
    if (const char16_t unit = store_->GetChar(overflowAt); unit == u' ' || unit == u'\u3000')
        return DeleteUnits(overflowAt, start + length - overflowAt);
    if (!DeleteUnits(start, length)) return false;
    // A plain cell shows an empty evenly spaced run for a result it cannot hold; a field keeps
    // its body empty, so that the cell still begins with the field for the next result.
    if (kind != CalcCellKind::kPlain) return true;
    IEditFieldCommands* commands = root_.DocumentSite().FieldCommands();
    return commands != nullptr && commands->InsertEmptyEvenSpacing(root_, PositionAt(cell->textStart)) == 1;
}

bool CTableCalcEditText::ReplacePlainCell(const CalcCellMark& cell, int32_t length, const std::u16string& text) {
    if (!ReplaceUnits(cell.textStart, length, text)) return false;
    // A cell that received a result shows it on the right.
    CCode48Item mark(store_);
    if (mark.GetValue3(cell.markPos) != kResultCellAlignment)
        static_cast<void>(mark.SetValue3(cell.markPos, kResultCellAlignment));  // the result stands either way
    return true;
}

int32_t CTableCalcEditText::FieldBodyStart(int32_t fieldStart) {
    CTextFieldAccess* fields = Fields();
    const int32_t header = fields != nullptr ? fields->SkipFieldHeader(fieldStart) : -1;
    return header >= 0 && fields->IsParamItemAt(header) ? header + kParamItemLength : -1;
}

bool CTableCalcEditText::ReplaceFieldBody(int32_t fieldStart, const std::u16string& text) {
    const int32_t body = FieldBodyStart(fieldStart);
    if (body < 0) return false;
    // The body's plain characters run from after its parameter item to the first item, end
    // mark or break.
    const int32_t end = store_->GetCount();
    int32_t last = body;
    for (char16_t unit = 0; last < end && store_->GetChars(last, 1, &unit) == 1; ++last)
        if (unit == item_unit::kItemStart || unit == item_unit::kEndMarkStart || layout_code::IsBreakCode(unit)) break;
    return ReplaceUnits(body, last - body, text);
}

bool CTableCalcEditText::SetNumeralValue(int32_t fieldStart, const std::u16string& text) {
    IEditFieldCommands* commands = root_.DocumentSite().FieldCommands();
    return commands != nullptr && commands->SetNumeralValue(root_, PositionAt(fieldStart), text) != 0;
}

CTextPos CTableCalcEditText::PositionAt(int32_t position) {
    CTextPos at;
    root_.GetCaret().CopyPos(at);
    at.CharIndex = position;
    return at;
}

bool CTableCalcEditText::DeleteUnits(int32_t position, int32_t length) {
    return cursor_.SeekCharIndex(position) >= 0 && cursor_.DeleteChars(position, length, false) == length;
}

bool CTableCalcEditText::ReplaceUnits(int32_t position, int32_t length, const std::u16string& text) {
    if (length > 0 && !DeleteUnits(position, length)) return false;
    const auto n = static_cast<int32_t>(text.size());
    const std::vector<CTextAttrRecord> records(text.size(), CTextAttrRecord::Blank());
    return n == 0 || (cursor_.SeekCharIndex(position) >= 0 && cursor_.InsertNoRelayout(position, text, records) == n);
}

CTextFieldAccess* CTableCalcEditText::Fields() {
    CTextAccessor* accessor = cursor_.GetTextAccessor();
    return accessor != nullptr ? accessor->GetFieldAccess() : nullptr;
}

void CTableCalcEditText::ShowResults(int32_t, int32_t) {
    static_cast<void>(root_.GetCaret().Reposition());  // a caret that cannot be placed stays
    root_.RedrawView(0);
}

std::unique_ptr<ITableCalcHighlight> CTableCalcEditText::TakeHighlight(std::unique_ptr<ITableCalcHighlight> current) {
    const auto* own = dynamic_cast<const CTableCalcHighlight*>(current.get());
    if (own != nullptr && own->BelongsTo(root_)) return current;
    current.reset();  // the highlight of another control goes before this one's shows
    return std::make_unique<CTableCalcHighlight>(root_);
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
