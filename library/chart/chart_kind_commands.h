#pragma once
// The chart-kind commands: each sets the active chart's type to one number of the chart type
// table, in one undo step; and the query of the active chart's type.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// With a chart active: an undo step, then its `TYPE` set to the number. Otherwise nothing.
void SetChartKind(int32_t typeNumber);

// TVL_GETSELECTGRAPHTYPE: the active chart's `type`, 0 with none active.
void GetSelectedChartTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// GRAPHKIND<kind>, by the type number they set.
void ChartKindBarProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);         // 1
void ChartKindBarPileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);     // 2
void ChartKindLineProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);        // 3
void ChartKindStepProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);        // 4
void ChartKindAreaProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);        // 5
void ChartKindPiePileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);     // 6
void ChartKindPiesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);        // 7
void ChartKindRadarProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);       // 8
void ChartKindScatterPairProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result); // 9
void ChartKindScatterX1Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);   // 10
void ChartKindBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);         // 11
void ChartKindDosuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);        // 13
void ChartKindStockProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);       // 15
void ChartKind3DBarProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);       // 16
void ChartKind3DLineProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);      // 17
void ChartKind3DAreaProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);      // 18
void ChartKind3DScatterProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);   // 19

}  // namespace klib
