#pragma once
// The data sheet's smaller procedures: the chart's screen-update lock held or let go, the series
// counter of the data sheet dialog set up for a group's type, series columns shown or hidden as
// the count changes, and the linked-cell mark taken off a run of cells the user edits.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// DS_SETUPDATEMODE(empty | object): the lock let go, or the object held in its place.
void SetDataSheetUpdateModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GPH_CREATESERIESCOUNTER(caption, counter, group, from chart) -> the saved count, or 0 when the
// counter shows the chart's count; 0 and nothing set without an active chart or that group.
void CreateSeriesCounterProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GPH_CHANGESERIESCOUNT(worksheet, type, old count, new count).
void ChangeSeriesCountProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GPH_CHANGECELLSTYLE(worksheet, row, column).
void ChangeCellStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
