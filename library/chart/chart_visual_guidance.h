#pragma once
// A chart shown in a dialog for visual guidance: a second chart object made a reduced,
// non-interactive copy of a chart.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GPH_SETFORVISUALGUIDANCE (source chart, sample chart): the sample reads the source, is zoomed to
// 0.7, made non-interactive and put in display mode 3. The source is only read.
void SetForVisualGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
