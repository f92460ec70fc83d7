/*
 * Turns each chart-kind macro command into one write of the active chart's type number. The
 * command procedures are stamped out by a macro and differ only in the constant they hand to
 * SetChartKind, which fetches the chart, opens an undo step and puts the number. The query
 * procedure reads the type back for macros.
 */
#include "library/chart/chart_kind_commands.h"

#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_module_state.h"
#include "library/file/macro_value_reading.h"

namespace klib {

void SetChartKind(int32_t typeNumber) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    // Opened only once a chart is known, so a command without an active chart leaves no undo step.
    OpenChartUndoStep(*chart);
    PutChartLong(*chart, u"TYPE", typeNumber);
}

void GetSelectedChartTypeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    result.SetLong(chart ? ReadLongMember(*chart, u"type") : 0);
}

#define KLIB_CHART_KIND(procedure, number) \
    void procedure(kelto::CMacroArgs&, kelto::CMacroValue&) { SetChartKind(number); }
// The numbers skip 12 and 14, so a kind's number can't be derived from its place in this list.
KLIB_CHART_KIND(ChartKindBarProcedure, 1)
KLIB_CHART_KIND(ChartKindBarPileProcedure, 2)
KLIB_CHART_KIND(ChartKindLineProcedure, 3)
KLIB_CHART_KIND(ChartKindStepProcedure, 4)
KLIB_CHART_KIND(ChartKindAreaProcedure, 5)
KLIB_CHART_KIND(ChartKindPiePileProcedure, 6)
KLIB_CHART_KIND(ChartKindPiesProcedure, 7)
KLIB_CHART_KIND(ChartKindRadarProcedure, 8)
KLIB_CHART_KIND(ChartKindScatterPairProcedure, 9)
KLIB_CHART_KIND(ChartKindScatterX1Procedure, 10)
KLIB_CHART_KIND(ChartKindBoxProcedure, 11)
KLIB_CHART_KIND(ChartKindDosuProcedure, 13)
KLIB_CHART_KIND(ChartKindStockProcedure, 15)
KLIB_CHART_KIND(ChartKind3DBarProcedure, 16)
KLIB_CHART_KIND(ChartKind3DLineProcedure, 17)
KLIB_CHART_KIND(ChartKind3DAreaProcedure, 18)
KLIB_CHART_KIND(ChartKind3DScatterProcedure, 19)
#undef KLIB_CHART_KIND

}  // namespace klib
