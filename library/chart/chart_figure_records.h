#pragma once
// The records the figures drawn inside a chart are given from: the arrow record and the figure
// attribute record that named procedures fill after the chart's attribute dialogs, and the
// line-style record the last figure attributes applied carried. One set for the process, empty as
// loaded; the library object's end empties them.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Copies the caller owns.
void CopyChartArrowRecord(kelto::CMacroValue& copy);
void CopyChartFigureRecord(kelto::CMacroValue& copy);
void CopyChartLineStyleRecord(kelto::CMacroValue& copy);
// The line-style record becomes `record` (taken over).
void ReplaceChartLineStyleRecord(kelto::CMacroValue& record);
void ResetChartFigureRecords();

// TVL_GPH_SETEXECUTEFIGATR(interior type, figure array, transition table, user style, pattern
// flag): the five arguments as elements 1-5, arrays copied.
void SetChartExecuteFigAtrProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TVL_GPH_SETEXECUTEARROW(style, side, head length, angle 1, angle 2): the arrow record.
void SetChartExecuteArrowProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
