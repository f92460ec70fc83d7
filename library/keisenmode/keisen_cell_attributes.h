#pragma once
// The six attributes of a ruled-line table cell (shading pattern, decoration colour, character
// colour, bold, italic, alignment of its text) copied from a pointed cell to chosen ranges, and
// set or cancelled on a range by the cell-attribute dialog. The dialog "枠設定01" holds them as
// element 2 of its data, each with one value that leaves the attribute as it was.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// A cell's pattern as the dialog's value: 0 -> 19, 101-107 -> 2-8, 10, 20 ... 100 -> 9-18, any
// other -> 1 (unchanged); and the dialog's value as a cell's pattern (1 and values outside 2-19
// give -1: leave the pattern).
int32_t PatternDialogValue(int32_t pattern);
int32_t CellPattern(int32_t dialogValue);

// KEIFRMATTCOPY(name), OPENKEIFRMATTRCPYDLG(), EXECUTEKEISENFRAMEATRSET(data, range),
// EXECUTEKEISENFRAMEATRCLEAR(data, range).
void KeisenCellAttributeCopyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenCellAttributeCopyDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetKeisenCellAttributesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CancelKeisenCellAttributesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
