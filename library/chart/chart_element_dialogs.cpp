/*
 * Opens the element menu's dialogs, each procedure choosing a dialog name, the data to preset and
 * whether the chart's screen updating is suspended first. All of them end in OpenWithData, which
 * does nothing without an active chart. The dialogs run with the remember flag off, so no earlier
 * input is loaded and the reply is dropped with the local array.
 */
#include "library/chart/chart_element_dialogs.h"

#include "common/runtime/macro_array.h"
#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_dialogs.h"
#include "library/chart/chart_module_state.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

enum class Updating { kKept, kSuspended };

void OpenWithData(const char16_t* dialog, Updating updating, CMacroValue& data) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    // Must come before the dialog opens; it is not undone here, as the server ends the suspension
    // itself.
    if (updating == Updating::kSuspended) SuspendChartUpdating(*chart);
    static_cast<void>(OpenChartDialog(dialog, data, false));
}

// (3, 5): 1 for the plain commands, 2 for their variants.
void PutMode(CMacroValue& data, int32_t mode) { PutDialogItem(data, 3, 5, CMacroArgSpec().SetLong(mode)); }

void OpenWithMode(const char16_t* dialog, Updating updating, int32_t mode) {
    CMacroValue data;
    PutMode(data, mode);
    OpenWithData(dialog, updating, data);
}

void OpenWithoutData(const char16_t* dialog, Updating updating) {
    // An unset value has no elements, so the dialog is called without the data parameter at all.
    CMacroValue none;
    OpenWithData(dialog, updating, none);
}

// The data-label dialog: element 1 and (3, 1) to (3, 4) omitted, (3, 5) the mode.
void OpenDataLabels(int32_t mode) {
    CMacroValue data;
    PutMode(data, mode);
    PutDialogHead(data, CMacroArgSpec());
    // With mode 2, row 3 ends up as four omitted entries followed by 2.
    for (int32_t k = 1; k <= 4; ++k) PutDialogItem(data, 3, k, CMacroArgSpec());
    OpenWithData(u"挿dlabel", Updating::kSuspended, data);
}

// The series dialog: (3, 1) to (3, 3) omitted, (3, 4) the group that receives the series.
void OpenSeries(int32_t group) {
    CMacroValue data;
    PutMode(data, 1);
    for (int32_t k = 1; k <= 3; ++k) PutDialogItem(data, 3, k, CMacroArgSpec());
    // GRAPHSERIES2 passes 2, so row 3 becomes three omitted entries, then 2 for the group and 1
    // for the mode.
    PutDialogItem(data, 3, 4, CMacroArgSpec().SetLong(group));
    OpenWithData(u"挿系列", Updating::kSuspended, data);
}

}  // namespace

void ChartDataLabelProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenDataLabels(1); }
void ChartDataLabelScmProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenDataLabels(2); }
void ChartErrorBarProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenWithMode(u"挿誤差", Updating::kSuspended, 1); }
void ChartErrorBarScmProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenWithMode(u"挿誤差", Updating::kSuspended, 2); }
void ChartSeriesMainProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenSeries(1); }
void ChartSeriesSubProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenSeries(2); }
void ChartAxisDialogProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenWithoutData(u"挿軸", Updating::kSuspended); }
void ChartSelectCategoryProcedure(kelto::CMacroArgs&, CMacroValue&) {
    OpenWithoutData(u"挿項目", Updating::kSuspended);
}
void ChartDataSheetDialogProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenWithMode(u"dsheet", Updating::kKept, 1); }
void ChartTextDialogProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenWithoutData(u"文字属性", Updating::kKept); }
void ChartAttributeDialogProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenWithoutData(u"グ属性", Updating::kKept); }
void ChartPasteSpecialProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CMacroValue data;
    data.MakeArray();
    // Element 3 is a plain number for this dialog, not a row as in the others that preset data, so
    // PutDialogItem does not fit.
    data.GetArray()->Slot(kelto::MacroArray::Key{3}).SetLong(1);
    OpenWithData(u"選択貼付", Updating::kKept, data);
}

}  // namespace klib
