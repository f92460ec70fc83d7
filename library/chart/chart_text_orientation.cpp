/*
 * Sets or reads the `Orientation` of whatever is selected in the active chart. The five direction
 * procedures differ only in the number they hand to SetChartTextOrientation. Without an active
 * chart, setting does nothing.
 */
#include "library/chart/chart_text_orientation.h"

#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_module_state.h"
#include "library/file/macro_value_reading.h"

namespace klib {

void SetChartTextOrientation(int32_t orientation) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    OpenChartUndoStep(*chart);
    const ChartPart selection = ChartSelection(*chart);
    // Not every selection has an `Orientation`, so it is tested before use. The undo step above
    // has been opened by then, even if nothing is changed.
    if (!selection || !HasMember(*selection, u"Orientation")) return;
    OpenChartUndoStep(*chart);
    PutChartLong(*selection, u"Orientation", orientation);
}

void ChartTextHorizontalProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { SetChartTextOrientation(1); }
void ChartTextVerticalProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { SetChartTextOrientation(2); }
void ChartTextRisingProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { SetChartTextOrientation(2008); }
void ChartTextFallingProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { SetChartTextOrientation(2007); }
void ChartTextUpwardProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { SetChartTextOrientation(2006); }

void GetChartTextOrientationProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Stays 0 when there is no chart, no selection or no such member; none of the five direction
    // procedures sets 0, so callers can tell the cases apart.
    int32_t orientation = 0;
    if (kelto::CDispatchPart* chart = GetActiveChartObject()) {
        const ChartPart selection = ChartSelection(*chart);
        if (selection && HasMember(*selection, u"Orientation")) orientation = ReadLongMember(*selection, u"Orientation");
    }
    result.SetLong(orientation);
}

}  // namespace klib
