#pragma once
// The data-label, drop-line and trend-line pages of the chart's series dialog, shown from a
// series: which boxes apply to the chart type and what each shows (three-state where only some
// points have labels), the drop lines and thrown spots present, the two period trend lines and
// their period bounds. Nothing on the chart changes.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GLB_SB_TAB2CTLENABLED (unused, chart type, dialog, series). A type without label boxes (11, 12,
// 14 ...) leaves the page as it is.
void SeriesLabelBoxesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GLB_SB_TAB4CTLENABLED (dialog, chart type, series).
void SeriesDropLineBoxesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GLB_SB_TAB5CTLVALUE (dialog, series). Needs an active chart (its categories bound the
// periods): without one it raises invalid-call before any control changes.
void SeriesTrendLinePageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
