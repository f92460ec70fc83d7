/*
 * Implements the macro-facing objects of the data sheet: the control, its worksheets, cell ranges
 * and cell styles. The objects are light handles made on request; they share one `DataSheetData`
 * and add a sheet number and, for ranges and styles, a block, so a change through one is seen
 * through the others. Values pass between macros and grid through `GetInOrder` and `PutInOrder`,
 * which walk the block with `CellOfBlock`. The no-cell block, the end of an empty sheet, is
 * accepted by most members, which then do nothing or give an empty answer.
 */
#include "chartserver/data_sheet_objects.h"

#include <optional>
#include <vector>

#include "chartserver/chart_values.h"
#include "chartserver/data_sheet_values.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"

namespace kchart {
namespace {

// The position of the n-th cell (from 0) of a block, in row or in column order.
void CellOfBlock(const SheetBlock& block, int64_t n, bool byColumns, int32_t& row, int32_t& column) {
    // In R2C3:R4C4, 2 wide and 3 high, n = 3 is row 2 + 3 / 2 = 3, column 3 + 1 = 4 in row order,
    // but row 2 + 0 = 2, column 3 + 1 = 4 in column order.
    const int64_t width = block.right - block.left + 1;
    const int64_t height = block.bottom - block.top + 1;
    if (byColumns) {
        column = block.left + static_cast<int32_t>(n / height);
        row = block.top + static_cast<int32_t>(n % height);
    } else {
        row = block.top + static_cast<int32_t>(n / width);
        column = block.left + static_cast<int32_t>(n % width);
    }
}

void SetRangeResult(kelto::CMacroValue& result, const std::shared_ptr<DataSheetData>& data, int32_t sheet,
                    const SheetBlock& block) {
    SetResultObject(result, kelto::AdoptDispatch(new CSheetRangeObject(data, sheet, block)));
}

// An order argument: 1 in row order, 2 in column order, omitted in row order.
bool ByColumns(const kelto::CMacroArgs& args, uint32_t index) {
    if (IsOmitted(args, index)) return false;
    const int32_t order = kelto::Dereferenced(*args.GetItem(index)).ToLong();
    // A given order must be 1 or 2; other numbers raise instead of falling back to row order.
    if (order != 1 && order != 2) RaiseInvalidCall();
    return order == 2;
}

}  // namespace

plat::ComPtr<kelto::CDispatchPart> CreateDataSheetObject() {
    // The only place here that makes new sheet data; the other objects receive the existing
    // pointer, which keeps the data alive as long as one of them remains.
    return kelto::AdoptDispatch(new CDataSheetObject(std::make_shared<DataSheetData>()));
}

void CDataSheetObject::GetWorkSheets(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // The check protects the `index_ - 1` subscripts used throughout the worksheet's members.
    if (index != 1 && index != 2) RaiseInvalidCall();
    SetResultObject(result, kelto::AdoptDispatch(new CWorksheetObject(data_, index)));
}

void CWorksheetObject::GetRange(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::optional<SheetBlock> block = ParseR1C1(ArgumentText(args, 0));
    // Malformed text and positions outside the grid both end here, so a range built from text lies
    // within the grid.
    if (!block) RaiseInvalidCall();
    SetRangeResult(result, data_, index_, *block);
}

void CWorksheetObject::GetEnd(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const SheetGrid& grid = data_->sheets[static_cast<size_t>(index_ - 1)];
    const int32_t row = grid.LastRow();
    const int32_t column = grid.LastColumn();
    // Row and column are found independently: values in R5C2 and R3C7 give R5C7, which may itself
    // be empty. An empty sheet gives 0, 0 and so the no-cell block.
    SetRangeResult(result, data_, index_, SheetBlock{row, column, row, column});
}

void CWorksheetObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(data_->sheets[static_cast<size_t>(index_ - 1)].Visible() ? 1 : 0);
}

void CWorksheetObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    data_->sheets[static_cast<size_t>(index_ - 1)].SetVisible(args.GetPutValue()->ToBool());
}

void CWorksheetObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The parent is a new control object over the same data, not the object the macro started
    // from.
    SetResultObject(result, kelto::AdoptDispatch(new CDataSheetObject(data_)));
}

void CWorksheetObject::GetIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(index_); }

void CSheetRangeObject::GetInOrder(bool byColumns, kelto::CMacroValue& result) const {
    const int64_t count = block_.CellCount();
    // One cell gives its bare value, several give an array keyed from 1, and the no-cell block
    // gives an empty array.
    if (count == 1) {
        SetMacroValueOf(Grid().CellAt(block_.top, block_.left).value, result);
        return;
    }
    result.Clear();
    result.MakeArray();
    kelto::MacroArray& array = *result.GetArray();
    for (int64_t n = 0; n < count; ++n) {
        int32_t row = 0;
        int32_t column = 0;
        CellOfBlock(block_, n, byColumns, row, column);
        SetMacroValueOf(Grid().CellAt(row, column).value, array.Slot(static_cast<int32_t>(n + 1)));
    }
}

void CSheetRangeObject::PutInOrder(bool byColumns, const kelto::CMacroValue& value) const {
    const int64_t count = block_.CellCount();
    bool fills = false;
    // `fills` comes back true when one value is meant for the whole block.
    std::vector<SheetValue> values = SheetValuesOf(value, static_cast<size_t>(count), fills);
    // A list shorter than the block sets only the leading cells in the chosen order; the remaining
    // ones keep their values.
    const int64_t written = fills ? count : static_cast<int64_t>(values.size());
    for (int64_t n = 0; n < written; ++n) {
        int32_t row = 0;
        int32_t column = 0;
        CellOfBlock(block_, n, byColumns, row, column);
        // A filling value is needed again for the next cell and is copied, whereas list values are
        // used once and can be moved out. Patterns are not touched.
        Grid().SetValue(row, column, fills ? values.front() : std::move(values[static_cast<size_t>(n)]));
    }
}

void CSheetRangeObject::GetValue(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetInOrder(false, result); }

void CSheetRangeObject::PutValue(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutInOrder(false, *args.GetPutValue()); }

void CSheetRangeObject::GetXvlValue(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    GetInOrder(ByColumns(args, 0), result);
}

void CSheetRangeObject::PutXvlValue(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The put value counts as an argument and comes last, so an order can be present only from two
    // arguments on. With one, argument 0 is the value itself and must not be read as an order.
    const bool byColumns = args.GetCount() >= 2 && ByColumns(args, 0);
    PutInOrder(byColumns, *args.GetPutValue());
}

void CSheetRangeObject::GetText(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (!block_.HoldsCells()) {
        SetResultText(result, u"");
        return;
    }
    // Only the top-left cell is given as text, however large the block is.
    SetResultText(result, SheetTextOf(Grid().CellAt(block_.top, block_.left).value));
}

void CSheetRangeObject::Clear(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Only the number 1 clears the patterns as well; an omitted argument or another number empties
    // values alone.
    const bool patternsToo = !IsOmitted(args, 0) && kelto::Dereferenced(*args.GetItem(0)).ToLong() == 1;
    Grid().Clear(block_, patternsToo);
}

void CSheetRangeObject::GetCellStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CCellStyleObject(data_, sheet_, block_)));
}

void CSheetRangeObject::GetColumnLabel(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Labels belong to columns, so the block's rows play no part; the leftmost column answers for
    // the block, while a put sets all its columns.
    SetResultText(result, block_.HoldsCells() ? Grid().Label(block_.left) : std::u16string());
}

void CSheetRangeObject::PutColumnLabel(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string label = ArgumentText(args, args.GetCount() - 1u);
    // Checked ahead of the no-cell test, so a label that is too long raises even where nothing
    // would be written.
    if (label.size() > kMaxCellTextUnits) RaiseInvalidCall();
    if (!block_.HoldsCells()) return;
    for (int32_t column = block_.left; column <= block_.right; ++column) Grid().SetLabel(column, label);
}

void CSheetRangeObject::GetColumns(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (!block_.HoldsCells()) RaiseInvalidCall();
    // Stretches the block over the full height of the grid and keeps its columns.
    SetRangeResult(result, data_, sheet_, SheetBlock{1, block_.left, kSheetRows, block_.right});
}

void CSheetRangeObject::GetHidden(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The leftmost column answers for the block; the no-cell block counts as not hidden, and
    // testing it first keeps `Hidden` from being asked about column 0.
    result.SetBool(block_.HoldsCells() && Grid().Hidden(block_.left) ? 1 : 0);
}

void CSheetRangeObject::PutHidden(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const bool hidden = args.GetPutValue()->ToBool();
    if (!block_.HoldsCells()) return;
    for (int32_t column = block_.left; column <= block_.right; ++column) Grid().SetHidden(column, hidden);
}

// Gives 0 for the no-cell block, by which a macro can tell that a sheet's end holds no value.
void CSheetRangeObject::GetRowNo(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(block_.top); }

void CSheetRangeObject::GetColumnNo(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(block_.left); }

void CSheetRangeObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The full grid has 4001 * 256 = 1024256 cells, so the narrowing to 32 bits loses nothing.
    result.SetLong(static_cast<int32_t>(block_.CellCount()));
}

void CSheetRangeObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t n = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // The no-cell block has a count of 0, so every number is refused for it.
    if (n < 1 || n > block_.CellCount()) RaiseInvalidCall();
    int32_t row = 0;
    int32_t column = 0;
    // Items count from 1 in row order: item 4 of R2C3:R4C4 is n = 3, the cell R3C4.
    CellOfBlock(block_, n - 1, false, row, column);
    SetRangeResult(result, data_, sheet_, SheetBlock{row, column, row, column});
}

// SEARCHTYPE(4, 1, 2, after, first): the next error cell in row order, from the block's start
// when first is true or no cell is given, else after that cell; Nothing when there is none.
// Other search kinds, orders and directions are not built.
void CSheetRangeObject::SearchType(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t kind = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    const int32_t order = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    const int32_t direction = kelto::Dereferenced(*args.GetItem(2)).ToLong();
    if (kind != 4 || order != 1 || direction != 2) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    const bool first = !IsOmitted(args, 4) && kelto::Dereferenced(*args.GetItem(4)).ToBool();
    // Row 0 tells `FindAfter` to begin at the block's start, so these stay 0 unless a cell to
    // continue from is given.
    int32_t afterRow = 0;
    int32_t afterColumn = 0;
    if (!first && !IsOmitted(args, 3)) {
        const kelto::CMacroValue& after = kelto::Dereferenced(*args.GetItem(3));
        if (!kelto::IsObjectValue(after, 2)) RaiseInvalidCall();
        const plat::ComPtr<kelto::CDispatchPart> part =
            kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(after.GetObject()));
        auto* cell = part ? dynamic_cast<CSheetRangeObject*>(kelto::GetOuterObject(*part)) : nullptr;
        // A position has meaning only within its own grid, so the cell must belong to the same
        // sheet data and the same worksheet. The null test has to come first, as the others read
        // through the pointer.
        if (cell == nullptr || cell->data_ != data_ || cell->sheet_ != sheet_ || !cell->block_.HoldsCells()) {
            RaiseInvalidCall();
        }
        // For a larger range the search continues from its top-left cell.
        afterRow = cell->block_.top;
        afterColumn = cell->block_.left;
    }
    int32_t row = 0;
    int32_t column = 0;
    if (!Grid().FindAfter(block_, afterRow, afterColumn, SheetValue::Kind::kError, row, column)) {
        // Nothing, rather than an error, lets a macro loop from hit to hit until the search runs
        // out.
        result.Clear();
        result.SetNothing(kelto::macro_type::kObject);
        return;
    }
    SetRangeResult(result, data_, sheet_, SheetBlock{row, column, row, column});
}

void CCellStyleObject::GetPattern(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const SheetGrid& grid = data_->sheets[static_cast<size_t>(sheet_ - 1)];
    // The top-left cell answers for the block, while `PutPattern` writes to every cell of it.
    result.SetLong(block_.HoldsCells() ? grid.CellAt(block_.top, block_.left).pattern : 0);
}

void CCellStyleObject::PutPattern(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t pattern = args.GetPutValue()->ToLong();
    // The range is enforced before the no-cell test, so a bad number raises on any block.
    if (pattern < 0 || pattern > 255) RaiseInvalidCall();
    if (!block_.HoldsCells()) return;
    SheetGrid& grid = data_->sheets[static_cast<size_t>(sheet_ - 1)];
    for (int32_t row = block_.top; row <= block_.bottom; ++row) {
        // A nonzero pattern stores an entry even for a cell without a value, yet such cells do not
        // move the sheet's end. Pattern 0 removes the entries that hold nothing else.
        for (int32_t column = block_.left; column <= block_.right; ++column) grid.SetPattern(row, column, pattern);
    }
}

}  // namespace kchart
