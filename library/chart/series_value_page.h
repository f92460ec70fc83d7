#pragma once
// The value page of the chart's series dialog: its four reference rows (label "Static" r+2, text
// field "EditText" r, button "CommandButton" r+1) arranged and captioned for the chart type, and
// filled with the series' value sources. Nothing on the chart changes.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GLB_SB_CONTROLVISIBLE (dialog, chart type, series): rows captioned and hidden by the type, the
// secondary-axis box, the reference buttons hidden outside the spreadsheet host.
void SeriesValueRowsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GLB_SB_CONTROLVALUE (dialog, chart type, series): each row's text the series' sources joined
// by ",", a typed value standing where a point has no source ("↑" points skipped).
void SeriesValueSourcesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
