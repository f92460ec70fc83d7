#pragma once
// What the data sheet control keeps for editing by hand: the current worksheet, each
// worksheet's current cell, selection and name, the grids as they stood at the start of the last
// global undo group, and the block last cut or copied. The row and clipboard operations on a
// grid live here too.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chartserver/data_sheet_grid.h"

namespace kchart {

// The values of a cut or copied block, in row order.
struct SheetClip {
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<SheetValue> values;
};

struct DataSheetEditing {
    int32_t currentSheet = 1;
    std::array<SheetBlock, 2> currentCell{SheetBlock{1, 1, 1, 1}, SheetBlock{1, 1, 1, 1}};
    std::array<std::optional<SheetBlock>, 2> selection;  // none: only the current cell
    std::array<std::u16string, 2> names{u"Sheet1", u"Sheet2"};
    std::optional<std::array<SheetGrid, 2>> undoState;
    std::optional<SheetClip> clip;
};

// Inserts as many empty rows as `block` is high at its top, within its columns: the cells down
// to the last row holding a value move down, those pushed past the grid's last row are lost.
void InsertBlockRows(SheetGrid& grid, const SheetBlock& block);
// Deletes the block's rows within its columns: the cells below, down to the last row holding a
// value, move up.
void DeleteBlockRows(SheetGrid& grid, const SheetBlock& block);
// The block's values.
SheetClip CopyBlock(const SheetGrid& grid, const SheetBlock& block);
// The clip's values laid from the block's top-left cell; cells past the grid are not written.
void PasteClip(SheetGrid& grid, const SheetBlock& block, const SheetClip& clip);

}  // namespace kchart
