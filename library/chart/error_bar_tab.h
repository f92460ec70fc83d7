#pragma once
// The error-bar tab of the series dialog: a series' error bars read into a five-element record
// ({Type, {Amount of type 2056, Amount of type 2041}, Style, Capwidth, present}; 0, {5, 5}, 0, 0,
// 0 without error bars), the tab's controls shown from the records of one or several series (an
// undecided state where the series differ), and the controls enabled or disabled.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GLB_ERBAREXISTCHECK (series, selector): the record. Scatter charts (main group type 9 or 10)
// hold error bars by direction, chosen by the selector; other charts hold one set.
void ErrorBarRecordProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GLB_ERBPDCONTROLSET (records, dialog): the records of several series; where they differ from
// series 1 the controls show no choice, "CheckBox1" three-state when only some have error bars.
void ShowSeriesErrorBarsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GLB_ERBSCCONTROLSET (records, dialog): record 1 alone.
void ShowOneSeriesErrorBarsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GLB_ERBTABCTLENABLED (tab, enabled).
void EnableErrorBarTabProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
