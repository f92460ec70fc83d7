#pragma once
// The lists of chart types the chart dialogs show: kind 1 every type of the type table, kind 2
// the types that may serve in a combination chart, kind 3 "なし" and then those of kind 2. A
// list's codes and names are built on first use and kept; positions are from 1.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GPH_CREATETLST (list control, kind, type code): fills the control with the kind's names and
// focuses the code's position.
void CreateTypeListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GPH_GETSELFROMTYPE (kind, type code): the code's position ("FindElement" over the list).
void GetSelectionFromTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GPH_GETTYPEFROMSEL (kind, position): the code at the position (0 for "なし" or none there).
void GetTypeFromSelectionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
