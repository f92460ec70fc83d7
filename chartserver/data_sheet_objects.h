#pragma once
// The data sheet control "VL.DataSheet.1": two worksheets of a grid (data_sheet_grid.h) that
// the chart's data sheet procedures write and read late-bound.
//
// A worksheet's RANGE takes an R1C1 reference ("R2C3", "R1C4:R1C256"); a reference that is none
// or lies outside the grid is the invalid-call error. A block's VALUE gives one cell's value, or
// for more cells an array keyed from 1 in row order; XVLVALUE(1) is the same, XVLVALUE(2) in
// column order. A put of an array lays its elements into the block in that order (elements past
// the block are not used, cells past the elements keep theirs); a put of one value fills the
// block. A value the sheet cannot show (an object, a nested array) is kept as an error cell,
// which SEARCHTYPE(4, 1, 2, after?, first?) finds in row order. A text longer than 1024 units
// is the invalid-call error; every put checks all its values before it changes a cell.

#include <array>
#include <cstdint>
#include <memory>

#include "chartserver/data_sheet_editing.h"
#include "chartserver/data_sheet_grid.h"
#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kchart {

inline constexpr char16_t kDataSheetProgId[] = u"VL.DataSheet.1";

// The grids behind one control, shared by its objects.
struct DataSheetData {
    std::array<SheetGrid, 2> sheets;
    DataSheetEditing editing;
};

// WORKSHEETS(1 | 2).
class CDataSheetObject : public kelto::CAutomationObject<CDataSheetObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    explicit CDataSheetObject(std::shared_ptr<DataSheetData> data) : data_(std::move(data)) {}

    void GetWorkSheets(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The data editor's members (data_sheet_edit_members.cpp).
    void GetSheetOrSheets(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCurrentCell(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void UndoStartGlobal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void UndoGlobal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void UndoDisposeGlobal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUndoMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ClipboardCanPaste(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ClipboardHoldsSpreadsheetData(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<DataSheetData> data_;
};

// RANGE(reference), END (the cell at the last row and last column holding values; RowNo and
// ColumnNo 0 on an empty sheet), VISIBLE, PARENT (the control), INDEX.
class CWorksheetObject : public kelto::CAutomationObject<CWorksheetObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    CWorksheetObject(std::shared_ptr<DataSheetData> data, int32_t index) : data_(std::move(data)), index_(index) {}

    void GetRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The data editor's members (data_sheet_edit_members.cpp).
    void GetSelections(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutName(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<DataSheetData> data_;
    int32_t index_;  // 1 or 2
};

// A block of one worksheet: VALUE, XVLVALUE, TEXT (the first cell's text as shown), CLEAR(what?,
// ...) (values; what = 1 also patterns), CELLSTYLE, COLUMNLABEL, COLUMNS and ENTIRECOLUMN (the
// block's whole columns), HIDDEN (of its columns), ROWNO, COLUMNNO, COUNT, ITEM(n) (the n-th cell
// in row order; the default member), SEARCHTYPE.
class CSheetRangeObject : public kelto::CAutomationObject<CSheetRangeObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    CSheetRangeObject(std::shared_ptr<DataSheetData> data, int32_t sheet, SheetBlock block)
        : data_(std::move(data)), sheet_(sheet), block_(block) {}

    void GetValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetXvlValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutXvlValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Clear(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCellStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColumnLabel(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutColumnLabel(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColumns(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHidden(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHidden(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRowNo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColumnNo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SearchType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The data editor's members (data_sheet_edit_members.cpp).
    void Select(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRows(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEntireRow(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertRows(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DeleteRows(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Cut(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Copy(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Paste(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PasteOptional(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    int32_t Sheet() const { return sheet_; }
    const SheetBlock& Block() const { return block_; }

private:
    SheetGrid& Grid() const { return data_->sheets[static_cast<size_t>(sheet_ - 1)]; }
    void GetInOrder(bool byColumns, kelto::CMacroValue& result) const;
    void PutInOrder(bool byColumns, const kelto::CMacroValue& value) const;

    std::shared_ptr<DataSheetData> data_;
    int32_t sheet_;
    SheetBlock block_;
};

// PATTERN of a block's cells (the first cell's on a get; 0 to 255 on a put).
class CCellStyleObject : public kelto::CAutomationObject<CCellStyleObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    CCellStyleObject(std::shared_ptr<DataSheetData> data, int32_t sheet, SheetBlock block)
        : data_(std::move(data)), sheet_(sheet), block_(block) {}

    void GetPattern(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPattern(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<DataSheetData> data_;
    int32_t sheet_;
    SheetBlock block_;
};

// A new control with two empty worksheets.
plat::ComPtr<kelto::CDispatchPart> CreateDataSheetObject();

}  // namespace kchart
