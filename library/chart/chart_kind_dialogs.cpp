/*
 * Opens the variation dialog that fits the type of a chart's main or sub group. The two command
 * procedures suspend the chart's updating and pass on group 1 or 2; the group's type is looked up
 * in the chart type table for a dialog name, and that dialog opens with freshly built data. Before
 * it opens, the saved data of the listed dialogs is overwritten.
 */
#include "library/chart/chart_kind_dialogs.h"

#include <array>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_dialogs.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_type_table.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/dialog_data.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Only the dialogs named here are reset; one that the type table names but this list lacks would
// keep its saved data.
constexpr std::array<const char16_t*, 13> kVariationDialogs{
    u"k_棒", u"k_折", u"k_面", u"k_多", u"k_複", u"k_レ", u"k_散",
    u"k_度", u"k_箱", u"k_株", u"k_3D棒", u"k_3D折", u"k_3D面"};

}  // namespace

void ResetChartKindDialogData() {
    for (const char16_t* dialog : kVariationDialogs) {
        // Built anew on each pass, so nothing of one dialog's data reaches the next.
        CMacroValue data;
        data.MakeArray();
        SetTextValue(data.GetArray()->Slot(kelto::MacroArray::Key{1}), dialog);
        PutDialogItem(data, 2, 1, CMacroArgSpec().SetLong(1));
        SaveDialogData(data, DialogKeys::kProfile);
    }
}

void OpenChartKindDialogByName(const char16_t* dialog, int32_t group) {
    CMacroValue data;
    PutDialogItem(data, 3, 4, CMacroArgSpec().SetLong(group));
    PutDialogItem(data, 2, 1, CMacroArgSpec().SetLong(1));
    for (const int32_t column : {3, 1, 2}) PutDialogItem(data, 3, column, CMacroArgSpec());
    PutDialogItem(data, 3, 5, CMacroArgSpec().SetLong(1));
    // Touches only the saved data; the local `data` goes to the dialog as built above.
    ResetChartKindDialogData();
    static_cast<void>(OpenChartDialog(dialog, data, false));
}

void OpenChartKindDialog(kelto::CDispatchPart& chart, int32_t group) {
    // A group number other than 2 is read as the main group. A missing group object goes to
    // RequireMember instead of being passed over, which is why the sub command tests for
    // `SubGroup` first.
    const ChartPart part = ObjectMemberOf(chart, group == 2 ? u"SubGroup" : u"MainGroup");
    RequireMember(static_cast<bool>(part));
    CMacroValue type;
    type.SetLong(ReadLongMember(*part, u"type"));
    CMacroValue dialog;
    LookUpChartTypeInfo(type, chart_type_column::kKindDialog, dialog);
    if (dialog.GetType() != kelto::macro_type::kString) return;
    const std::u16string name = TextOf(dialog);
    OpenChartKindDialogByName(name.c_str(), group);
}

void ChartFormKindMainProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    SuspendChartUpdating(*chart);
    OpenChartKindDialog(*chart, 1);
}

void ChartFormKindSubProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    SuspendChartUpdating(*chart);
    if (ObjectMemberOf(*chart, u"SubGroup")) OpenChartKindDialog(*chart, 2);
}

}  // namespace klib
