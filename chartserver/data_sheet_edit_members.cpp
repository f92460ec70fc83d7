// The data sheet control's members for editing by hand: the worksheets and the current one, the
// current cell and the selection, the global undo group, rows inserted and deleted, and cut, copy
// and paste through the control's own clip.
#include <utility>

#include "chartserver/chart_values.h"
#include "chartserver/data_sheet_objects.h"
#include "chartserver/data_sheet_worksheets.h"
#include "common/runtime/macro_error.h"

namespace kchart {
namespace {

constexpr int32_t kShiftDown = 2;
constexpr int32_t kShiftUp = 1;
constexpr int32_t kPasteValues = 2;

// Each call wraps the block in a new range object over the shared sheet data, so two requests for
// the same cells give two objects that see the same contents.
void SetBlockResult(kelto::CMacroValue& result, const std::shared_ptr<DataSheetData>& data, int32_t sheet,
                    const SheetBlock& block) {
    SetResultObject(result, kelto::AdoptDispatch(new CSheetRangeObject(data, sheet, block)));
}

void SetSheetResult(kelto::CMacroValue& result, const std::shared_ptr<DataSheetData>& data, int32_t sheet) {
    SetResultObject(result, kelto::AdoptDispatch(new CWorksheetObject(data, sheet)));
}

// Worksheet numbers run from 1 while the per-sheet arrays are indexed from 0. Refusing anything
// but 1 and 2 here keeps every later `index - 1` inside those two-element arrays.
int32_t SheetIndexOf(const kelto::CMacroArgs& args, uint32_t at) {
    const int32_t index = kelto::Dereferenced(*args.GetItem(at)).ToLong();
    if (index != 1 && index != 2) RaiseInvalidCall();
    return index;
}

// A shift argument: omitted gives `fallback`; any other shift than `fallback` is not built.
void RequireShift(const kelto::CMacroArgs& args, int32_t fallback) {
    if (!IsOmitted(args, 0) && kelto::Dereferenced(*args.GetItem(0)).ToLong() != fallback) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    }
}

}  // namespace

void CDataSheetObject::GetSheetOrSheets(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // With an argument this is the same as asking for that worksheet, including the check of its
    // number; without one it gives the collection.
    if (!IsOmitted(args, 0)) return GetWorkSheets(args, result);
    SetResultObject(result, kelto::AdoptDispatch(new CWorksheetsObject(data_)));
}

void CDataSheetObject::GetCurrentCell(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const int32_t sheet = data_->editing.currentSheet;
    // `currentSheet` counts from 1, so sheet 2 reads element 1.
    SetBlockResult(result, data_, sheet, data_->editing.currentCell[static_cast<size_t>(sheet - 1)]);
}

void CDataSheetObject::UndoStartGlobal(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // Copies both grids whole, with labels, hidden columns and visibility, and replaces any
    // earlier snapshot. Selection, current cell, sheet names and the clip are not part of it, so
    // an undo leaves them as they are.
    data_->editing.undoState = data_->sheets;
}

void CDataSheetObject::UndoGlobal(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // A second undo takes the first back.
    if (data_->editing.undoState) std::swap(*data_->editing.undoState, data_->sheets);
}

void CDataSheetObject::UndoDisposeGlobal(kelto::CMacroArgs&, kelto::CMacroValue&) { data_->editing.undoState.reset(); }

void CDataSheetObject::GetUndoMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Reports 1 as long as a snapshot is held, which includes the time after an undo; only
    // disposing of it brings back 0.
    result.SetLong(data_->editing.undoState ? 1 : 0);
}

void CDataSheetObject::ClipboardCanPaste(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Looks only at whether a clip was ever stored, not at its size.
    result.SetBool(data_->editing.clip ? 1 : 0);
}

void CDataSheetObject::ClipboardHoldsSpreadsheetData(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(0);  // the control's clip holds its own cells only
}

void CWorksheetObject::GetSelections(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const std::optional<SheetBlock>& selection = data_->editing.selection[static_cast<size_t>(index_ - 1)];
    // The absence of a selection is answered with Nothing of the object type rather than with an
    // error, so a macro can test for it.
    if (!selection) {
        result.Clear();
        result.SetNothing(kelto::macro_type::kObject);
        return;
    }
    SetBlockResult(result, data_, index_, *selection);
}

void CWorksheetObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, data_->editing.names[static_cast<size_t>(index_ - 1)]);
}

void CWorksheetObject::PutName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The put value is the last argument, hence the index counted from the end.
    std::u16string name = ArgumentText(args, args.GetCount() - 1u);
    if (name.size() > kMaxCellTextUnits) RaiseInvalidCall();
    data_->editing.names[static_cast<size_t>(index_ - 1)] = std::move(name);
}

// The sheet data holds exactly two grids, so the count is a constant.
void CWorksheetsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(2); }

void CWorksheetsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SetSheetResult(result, data_, SheetIndexOf(args, 0));
}

void CWorksheetsObject::GetCurrent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetSheetResult(result, data_, data_->editing.currentSheet);
}

void CWorksheetsObject::Add(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // No worksheet is created, as the pair of grids is fixed; the caller receives the current one.
    SetSheetResult(result, data_, data_->editing.currentSheet);
}

// The block becomes the worksheet's selection (none for one cell) and its top-left cell the
// current cell; the worksheet becomes the current one.
void CSheetRangeObject::Select(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // Refused before any state changes, so a failed select leaves the current sheet, cell and
    // selection as they were.
    if (!block_.HoldsCells()) RaiseInvalidCall();
    DataSheetEditing& editing = data_->editing;
    const size_t at = static_cast<size_t>(sheet_ - 1);
    editing.currentSheet = sheet_;
    editing.currentCell[at] = SheetBlock{block_.top, block_.left, block_.top, block_.left};
    // Selecting R2C3:R4C5 makes R2C3 the current cell and stores the whole block. Selecting R2C3
    // alone resets the selection, and `GetSelections` then gives Nothing.
    if (block_.CellCount() > 1) {
        editing.selection[at] = block_;
    } else {
        editing.selection[at].reset();
    }
}

void CSheetRangeObject::GetRows(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t n = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // The row number is relative to the block, from 1 to its height. In R3C2:R6C4, number 2 gives
    // row 3 + 2 - 1 = 4, so the result is R4C2:R4C4.
    if (!block_.HoldsCells() || n < 1 || n > block_.bottom - block_.top + 1) RaiseInvalidCall();
    const int32_t row = block_.top + n - 1;
    SetBlockResult(result, data_, sheet_, SheetBlock{row, block_.left, row, block_.right});
}

void CSheetRangeObject::GetEntireRow(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (!block_.HoldsCells()) RaiseInvalidCall();
    // Keeps the block's rows and widens it to columns 1 to `kSheetColumns`. Inserting or deleting
    // through the result therefore shifts full rows, where the original block would shift only its
    // own columns.
    SetBlockResult(result, data_, sheet_, SheetBlock{block_.top, 1, block_.bottom, kSheetColumns});
}

void CSheetRangeObject::InsertRows(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The shift is checked before the grid is touched, so an unsupported one raises with the cells
    // unchanged.
    RequireShift(args, kShiftDown);
    InsertBlockRows(Grid(), block_);
}

void CSheetRangeObject::DeleteRows(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireShift(args, kShiftUp);
    DeleteBlockRows(Grid(), block_);
}

void CSheetRangeObject::Cut(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // The values must be copied before the block is cleared. Clearing without patterns leaves the
    // fill in place, which matches the clip, since it carries values only.
    data_->editing.clip = CopyBlock(Grid(), block_);
    Grid().Clear(block_, false);
}

void CSheetRangeObject::Copy(kelto::CMacroArgs&, kelto::CMacroValue&) { data_->editing.clip = CopyBlock(Grid(), block_); }

void CSheetRangeObject::Paste(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // The clip is read through the optional below, so its presence has to be settled first.
    // Pasting does not use it up, and the same clip can be pasted repeatedly.
    if (!data_->editing.clip) RaiseInvalidCall();
    PasteClip(Grid(), block_, *data_->editing.clip);
}

// PASTEOPTIONAL(2, 0): the values alone, as the control's clip holds them; other kinds are not built.
void CSheetRangeObject::PasteOptional(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (kelto::Dereferenced(*args.GetItem(0)).ToLong() != kPasteValues || kelto::Dereferenced(*args.GetItem(1)).ToLong() != 0) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    }
    // `Paste` reads neither argument, so the two option numbers can be handed on unchanged.
    Paste(args, result);
}

}  // namespace kchart
