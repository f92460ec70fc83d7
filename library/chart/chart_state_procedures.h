#pragma once
// The named procedures that read or release the chart module state: CHART, GETCHARTFORMATS,
// TVL_UNDOSTART, TVL_DISPLAYWAITCURSOR and GRH_DE_RELEASESHEET.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// CHART(): the active chart object, or the empty value when no chart is active.
void ChartProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETCHARTFORMATS([name or index]): with one argument the collection's item for it, else the
// collection; the empty value when the collection cannot be had.
void GetChartFormatsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TVL_UNDOSTART(): opens one undo step on the active chart, when there is one.
void TvlUndoStartProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TVL_DISPLAYWAITCURSOR(show): one wait cursor held with the wait guidance shown, or none and
// the guidance hidden.
void DisplayChartWaitCursor(bool show);
void TvlDisplayWaitCursorProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRH_DE_RELEASESHEET(): the data editor's sheet released.
void ReleaseDataSheetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
