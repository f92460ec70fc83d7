#pragma once
// The series of a chart in a list box of the dialog runtime: the list filled from a series
// collection, the focused series moved up or down in the list, in the chart's plot order and in
// the dialog's series table (row 1 of column i the entry of the series on line i, row 2 its
// number), and a whole plot order written back. The moves return the moved table and never
// change the caller's; list-box and chart members are reached late-bound and their errors pass
// on with the steps before them done.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The series table with columns a and b exchanged in rows 1 and 2 (elements keep their types);
// unchanged when it holds no array.
void SwapTableColumns(kelto::CMacroValue& table, int32_t row, int32_t a, int32_t b);

// GLB_LISTBOX_ADDDATA: 0 list box, 1 caption array, 2 selection array, 3 series collection,
// 4 focus index. A caption or selection missing for a series is the missing-element error.
void ListBoxAddDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GLB_UPBTN, GLB_DNBTN: 0 chart, 1 list box, 2 series table; result: the table after the move.
// Nothing moves when the list is empty, the focus is at the end it would leave, or past the list.
void SeriesUpButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SeriesDownButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GLB_UPBTN_SERIES, GLB_DNBTN_SERIES: 0 series table, 1 count, 2 index; the table alone.
void SeriesTableUpProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SeriesTableDownProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GLB_PLOTORDER_CHANGE: 0 chart or group, 1 plot order array (element i: series i's new plot
// order; every element is read before a series changes).
void PlotOrderChangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
