/*
 * Reads, sets and clears formats on the active chart's selected element. The number-format command
 * seeds the dialog with the selection's current format and writes back the text the dialog leaves
 * in the caller's string. The clearing commands need no dialog: characters and figures go through
 * `ClearFormats`, while the number format is overwritten with the general one and then, for
 * certain data labels, with a more specific one. Each command opens its undo step after the checks
 * that can end it early, so a cancelled call adds none.
 */
#include "library/chart/chart_number_format_commands.h"

#include "common/runtime/macro_array.h"
#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_dialogs.h"
#include "library/chart/chart_module_state.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kClearCharacters = 2075;
constexpr int32_t kClearFigures = 2076;
constexpr int32_t kDataLabels = 529;
constexpr int32_t kDataLabel = 530;
// Compared with the `type` of the selected labels, not with `ObjectType` as the two values above
// are.
constexpr int32_t kPercentLabels = 2056;

// Stores a named setting under a three-part key: `Caption`, for example, lands at (3, 2,
// "Caption").
void PutKeyed(CMacroValue& data, const char16_t* key, const CMacroArgSpec& value) {
    PutArrayItem(data, value, CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(2), CMacroArgSpec().SetWide(key));
}

void ClearFormats(int32_t which) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    OpenChartUndoStep(*chart);
    const ChartPart selection = ChartSelection(*chart);
    // Without a selection the call goes to the chart itself, whereas the number-format commands
    // return in that case. The reference borrows from `selection`, which must stay alive until the
    // call is done.
    kelto::CDispatchPart& target = selection ? *selection : *chart;
    RequireMember(CallMethodByName(target, u"ClearFormats", nullptr, CMacroArgSpec().SetLong(which)));
}

// A data label takes the format of its series' labels of its kind.
void TakeSeriesLabelFormat(kelto::CDispatchPart& label) {
    const int32_t kind = ReadLongMember(label, u"type");
    // The series is reached by two steps of `Parent`; a break at either step leaves `series` null
    // for RequireMember to deal with.
    const ChartPart parent = ObjectMemberOf(label, u"Parent");
    const ChartPart series = parent ? ObjectMemberOf(*parent, u"Parent") : ChartPart();
    RequireMember(static_cast<bool>(series));
    CMacroValue labels;
    RequireMember(GetPropertyByName(*series, u"DataLabels", labels, CMacroArgSpec().SetLong(kind)));
    const ChartPart collection = ObjectOf(labels);
    RequireMember(static_cast<bool>(collection));
    // Both values are read before either is written to the label.
    const std::u16string format = ReadTextMember(*collection, u"NumberFormat");
    const bool linked = ReadBoolMember(*collection, u"CellFormatLinked");
    PutChartText(label, u"NumberFormat", format.c_str());
    PutChartBool(label, u"CellFormatLinked", linked);
}

}  // namespace

int32_t OpenChartNumberFormatDialog(const char16_t* caption, std::u16string& format, bool selectButton,
                                    bool tagButton, kelto::CDispatchPart& document) {
    CMacroValue data;
    // The current format goes in at (2, 1), at (3, 1) and under the `NumberFormat` key, but the
    // chosen one is read back from (3, 1) alone.
    PutDialogItem(data, 2, 1, CMacroArgSpec().SetWide(format.c_str()));
    PutDialogItem(data, 3, 1, CMacroArgSpec().SetWide(format.c_str()));
    PutKeyed(data, u"Caption", CMacroArgSpec().SetWide(caption));
    PutKeyed(data, u"NumberFormat", CMacroArgSpec().SetWide(format.c_str()));
    PutKeyed(data, u"RegBtn", CMacroArgSpec().SetLong(0));
    PutKeyed(data, u"SelBtn", CMacroArgSpec().SetBool(selectButton ? -1 : 0));
    PutKeyed(data, u"TagBtn", CMacroArgSpec().SetBool(tagButton ? -1 : 0));
    PutKeyed(data, u"Document", CMacroArgSpec().SetObject(&document));
    PutKeyed(data, u"ShtChk", CMacroArgSpec().SetBool(0));
    PutDialogItem(data, 3, 4, CMacroArgSpec());
    // Any non-zero answer counts as not confirmed and returns before `format` is touched.
    if (OpenChartDialog(u"sd形式", data, false) != 0) return kNumberFormatNotConfirmed;
    const CMacroValue* chosen = DialogItem(data, 3, 1);
    // A missing item gives an empty string, which ChartFormValueProcedure takes as nothing to
    // apply.
    format = chosen ? TextOf(*chosen) : std::u16string();
    const CMacroValue* tagged = DialogItem(data, 3, 3);
    return tagged && tagged->ToBool() ? kNumberFormatConfirmedTagged : kNumberFormatConfirmed;
}

void ChartFormValueProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    const ChartPart selection = ChartSelection(*chart);
    if (!selection) return;
    std::u16string format = ReadTextMember(*selection, u"NumberFormat");
    // Only answer 0 goes on to the write: a tagged confirmation (2) is turned away just like a
    // cancel (1).
    if (OpenChartNumberFormatDialog(u"表示形式", format, false, false, *chart) != kNumberFormatConfirmed) return;
    if (format.empty()) return;
    OpenChartUndoStep(*chart);
    PutChartText(*selection, u"NumberFormat", format.c_str());
}

void ChartFormClearCharProcedure(kelto::CMacroArgs&, CMacroValue&) { ClearFormats(kClearCharacters); }
void ChartFormClearFigureProcedure(kelto::CMacroArgs&, CMacroValue&) { ClearFormats(kClearFigures); }

void ChartFormClearNumberProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    const ChartPart selection = ChartSelection(*chart);
    if (!selection) return;
    OpenChartUndoStep(*chart);
    // Written first for whatever is selected; the branches below may replace it, still within the
    // same undo step.
    PutChartText(*selection, u"NumberFormat", u"[L;General]");
    PutChartBool(*selection, u"CellFormatLinked", true);
    const int32_t type = ReadLongMember(*selection, u"ObjectType");
    if (type == kDataLabels) {
        if (ReadLongMember(*selection, u"type") == kPercentLabels) {
            // Replaces only the format text; the link to the cells set above stays on.
            PutChartText(*selection, u"NumberFormat", u"!(0.0%!);!(-0.0%!)");
        }
    } else if (type == kDataLabel) {
        // The series' labels may be unlinked, so this can also turn off the link just set.
        TakeSeriesLabelFormat(*selection);
    }
}

}  // namespace klib
