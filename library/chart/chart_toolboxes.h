#pragma once
// The chart's tool windows: the sixteen chart-kind buttons and the five text-direction buttons
// (ids and command-set names by position), and the set-up of the chart toolbox controls (their
// hint and the macros of their element of the system project).

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The command-set name of a button position; empty outside the table.
std::u16string_view ChartKindCommandSetName(int32_t position);
std::u16string_view ChartTextCommandSetName(int32_t position);

// G_KIND_TBXCREATEWINDOW(window), G_CHAR_TBXCREATEWINDOW(window): the buttons added to the tool
// window (none for a null or missing window).
void ChartKindToolWindowProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartTextToolWindowProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// G_KIND_GETCOMMANDSETNAME(position), G_CHAR_GETCOMMANDSETNAME(position).
void ChartKindCommandSetNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartTextCommandSetNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ADDTOOLBOXMACROSGPHKIND, ...GPHCHAR, ...GPHARROW(command name, control): the hint
// (`GetToolHint` of "KeltoStatus", empty without it) and `Macros`.`ReadFrom` of the element's
// object ("Gtbxkind", "Gtbxchar", "GTbxarrow"), null when there is none.
void AddChartKindMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddChartTextMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddChartArrowMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
