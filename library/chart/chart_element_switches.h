#pragma once
// The chart's element switches: undo, title, legend, axis title, tick labels, unit label, a text
// frame, and rows and columns exchanged. Each works on the active chart, nothing without one.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GRAPHUNDO: the chart's last step undone and `xvlUndoStatus` negated.
void ChartUndoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHTITLE, GRAPHLEGEND: the element shown or hidden when there is one, else added.
void ChartTitleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartLegendProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHAXISTITLE, GRAPHLABELS, GRAPHATTACHLABEL: the same on the selected axis.
void ChartAxisTitleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartLabelsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartAttachLabelProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHTEXTFRAME: a text frame added to the chart's labels.
void ChartTextFrameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHDATAEXCHANGE: rows and columns of the chart's data exchanged.
void ChartDataExchangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
