#pragma once
// The kind-variation dialogs of the chart's main and sub group: the dialog named by the chart
// type table for the group's type, every such dialog set back to its first variation first.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The variation dialog of group 1 (main) or 2 (sub) of the chart; nothing for a type the table
// names no dialog for.
void OpenChartKindDialog(kelto::CDispatchPart& chart, int32_t group);
void OpenChartKindDialogByName(const char16_t* dialog, int32_t group);
// Every variation dialog's remembered data set to its first variation.
void ResetChartKindDialogData();

// GRAPHFORMKIND1, GRAPHFORMKIND2 (only when the chart has a sub group).
void ChartFormKindMainProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormKindSubProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
