/*
 * Applies one-step layout changes to the active chart. Each command procedure hands a small change
 * to ChangeLayout, which finds the chart, suspends its updating and opens the undo step before the
 * change runs. Depth and Proportion pass their numbers on to SetChartDepth and
 * SetPlotAreaProportion, which take any chart and do neither of these things, so a direct caller
 * has to see to updating and undo itself.
 */
#include "library/chart/chart_form_layout.h"

#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_type_table.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"

namespace klib {
namespace {

constexpr int32_t kFlatWithDepth = 2;
constexpr int32_t kThreeDimensional = 1;

// With a chart active: screen updating suspended, an undo step, then `change`.
template <typename Change>
void ChangeLayout(Change&& change) {
    // Without an active chart nothing happens, not even an undo step. With one, the step is opened
    // before the change finds out whether it applies, so a chart type without depth still gets a
    // step.
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    SuspendChartUpdating(*chart);
    OpenChartUndoStep(*chart);
    change(*chart);
}

int32_t DepthClass(kelto::CDispatchPart& chart) {
    return ChartTypeLong(MainGroupType(chart), chart_type_column::kDepthClass);
}

// Signed 32-bit arithmetic as the server's values are kept: multiplication first, truncated.
int32_t Scaled(int32_t value, int32_t numerator, int32_t denominator) {
    // The 64-bit product avoids signed overflow; its low 32 bits are then divided, truncating
    // toward zero. Multiplying first keeps precision: 403 × 3 / 4 gives 1209 / 4 = 302, while 403
    // / 4 × 3 would give 300.
    const int64_t product = static_cast<int64_t>(numerator) * value;
    return static_cast<int32_t>(static_cast<uint32_t>(product)) / denominator;
}

void Depth(int32_t percent) {
    ChangeLayout([percent](kelto::CDispatchPart& chart) { SetChartDepth(chart, percent); });
}

void Proportion(int32_t a, int32_t b, int32_t c, int32_t d) {
    ChangeLayout([=](kelto::CDispatchPart& chart) { SetPlotAreaProportion(chart, a, b, c, d); });
}

}  // namespace

void SetChartDepth(kelto::CDispatchPart& chart, int32_t percent) {
    const int32_t depthClass = DepthClass(chart);
    if (depthClass == kFlatWithDepth) PutChartBool(chart, u"Display2DTo3D", true);
    if (depthClass == kFlatWithDepth || depthClass == kThreeDimensional) PutChartLong(chart, u"DepthPercent", percent);
}

void SetPlotAreaProportion(kelto::CDispatchPart& chart, int32_t a, int32_t b, int32_t c, int32_t d) {
    const ChartPart plot = ObjectMemberOf(chart, u"PlotArea");
    if (!plot) return;
    PutChartBool(*plot, u"AutoSize", false);
    PutChartLong(*plot, u"Height", Scaled(ReadLongMember(*plot, u"Width"), a, b));
    // The width is fitted to the height just stored. With 3, 4, 4, 3 and a width of 403 the height
    // becomes 302 and the width 4 × 302 / 3 = 402.
    PutChartLong(*plot, u"Width", Scaled(ReadLongMember(*plot, u"Height"), c, d));
}

void ChartFormHorizontalProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    ChangeLayout([](kelto::CDispatchPart& chart) {
        PutChartLong(chart, u"Orientation", ReadLongMember(chart, u"Orientation") == 1 ? 2 : 1);
    });
}

void ChartFormDepth25Procedure(kelto::CMacroArgs&, kelto::CMacroValue&) { Depth(25); }
void ChartFormDepth50Procedure(kelto::CMacroArgs&, kelto::CMacroValue&) { Depth(50); }
void ChartFormDepth75Procedure(kelto::CMacroArgs&, kelto::CMacroValue&) { Depth(75); }
void ChartFormDepth100Procedure(kelto::CMacroArgs&, kelto::CMacroValue&) { Depth(100); }

void ChartForm2DProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    ChangeLayout([](kelto::CDispatchPart& chart) {
        // A type of the 3-D class has no flat look to return to, so it is left as it is.
        if (DepthClass(chart) == kFlatWithDepth) PutChartBool(chart, u"Display2DTo3D", false);
    });
}

void ChartFormFixSize25Procedure(kelto::CMacroArgs&, kelto::CMacroValue&) { Proportion(1, 4, 4, 1); }
void ChartFormFixSize50Procedure(kelto::CMacroArgs&, kelto::CMacroValue&) { Proportion(1, 2, 2, 1); }
void ChartFormFixSize75Procedure(kelto::CMacroArgs&, kelto::CMacroValue&) { Proportion(3, 4, 4, 3); }
void ChartFormFixSize100Procedure(kelto::CMacroArgs&, kelto::CMacroValue&) { Proportion(1, 1, 1, 1); }

void ChartFormAutoSizeProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    ChangeLayout([](kelto::CDispatchPart& chart) {
        if (const ChartPart plot = ObjectMemberOf(chart, u"PlotArea")) PutChartBool(*plot, u"AutoSize", true);
    });
}

}  // namespace klib
