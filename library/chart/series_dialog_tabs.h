#pragma once
// The five tabs of the series dialog applied to a series of the chart server: the series' data
// (name, value slots, axis group), data labels, error bars, drop lines with thrown spots, and
// trend lines; and the chosen tabs applied to every series of a chart.
//
// A tab array is read as array(row, column), from 1; column 1 of a row is its changed flag. A
// row or element that is not there reads as false, the empty value or 0. The tabs' members are
// reached late-bound; a member the series lacks does nothing, an error it raises passes on with
// the settings before it applied.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void ApplySeriesDataTab(kelto::CDispatchPart& series, const kelto::CMacroValue& tab);
void ApplyDataLabelTab(kelto::CDispatchPart& series, const kelto::CMacroValue& tab);
void ApplyErrorBarTab(kelto::CDispatchPart& series, const kelto::CMacroValue& tab);
void ApplyDropLineTab(kelto::CDispatchPart& series, const kelto::CMacroValue& tab);
void ApplyTrendLineTab(kelto::CDispatchPart& series, const kelto::CMacroValue& tab);

// GLB_FN_TAB1DATA_SET .. GLB_FN_TAB5DATA_SET: 0 the series, 1 the tab array.
void SeriesDataTabProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DataLabelTabProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ErrorBarTabProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DropLineTabProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TrendLineTabProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GLB_CHART_DATASET: 0 the series table (row 1 of column i a series entry, the array of the
// five tab arrays; row 2 the number of the series it belongs to), 1 the chart, 2-6 whether to
// apply tab 1 .. tab 5. Each entry goes to the series of its number; numbers past the chart's
// series count, or not whole numbers, are not applied.
void ChartDataSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
