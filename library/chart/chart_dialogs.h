#pragma once
// The chart's dialogs, which live in the chart macro project and run in the host's dialog
// runtime: the one routine that opens them by name and exchanges the dialog-data array with
// them, the data's elements set by row and column, and TVL_OPENDIALOG, which opens them by
// number (with the colour palette and the gradation editor it drives itself).

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Opens the dialog of the chart macro project with `data` (an array with elements is passed,
// anything else passes none). With `remember` the dialog gets its remembered data instead and
// what it hands back is remembered, its name then at element 1. Afterwards `data` is what the
// dialog handed back, or an empty array. The answer: element 1 handed back (0 confirmed, and 0
// when nothing came back).
int32_t OpenChartDialog(const char16_t* name, kelto::CMacroValue& data, bool remember);

// data(row, column) = value, the array (and the row) made when absent.
void PutDialogItem(kelto::CMacroValue& data, int32_t row, int32_t column, const kelto::CMacroArgSpec& value);
// data(row, column) = a copy of value.
void CopyDialogItem(kelto::CMacroValue& data, int32_t row, int32_t column, const kelto::CMacroValue& value);
// data(1) = value.
void PutDialogHead(kelto::CMacroValue& data, const kelto::CMacroArgSpec& value);
// data(row, column), references followed; null when absent.
const kelto::CMacroValue* DialogItem(const kelto::CMacroValue& data, int32_t row, int32_t column);
// Opens a dialog without data and with the remember flag off; its answer is not needed.
void OpenPlainChartDialog(const char16_t* name);

// TVL_OPENDIALOG(number, data?, remember?).
void OpenChartDialogByNumberProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
