/*
 * Runs the gradation editor as one modal round trip: the dialog data and the gradation object fill
 * the controls, DoModal waits for the user, and the answer is rebuilt as new dialog data. Two
 * sources feed the dialog: the editor control takes its values from the data and its transition
 * colours from the gradation, while the option buttons and edit fields show the gradation that has
 * the focus. Controls are looked up by name, and a missing one stops the whole edit before the
 * data is touched.
 */
#include "library/chart/chart_gradation_dialog.h"

#include <array>

#include "common/macro_args.h"
#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_dialogs.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

ChartPart ControlNamed(kelto::CDispatchPart& dialog, const char16_t* name) {
    const ChartPart controls = ObjectMemberOf(dialog, u"Controls");
    RequireMember(static_cast<bool>(controls));
    CMacroValue control;
    CallDefaultMember(*controls, control, CMacroArgSpec().SetWide(name));
    const ChartPart found = ObjectOf(control);
    // Callers use the control without a test of their own, so a missing one has to be stopped
    // here.
    RequireMember(static_cast<bool>(found));
    return found;
}

int32_t LongItem(const CMacroValue& data, int32_t column) {
    // A missing item counts as 0, so the editor still receives a value for it.
    const CMacroValue* item = DialogItem(data, 3, column);
    return item ? item->ToLong() : 0;
}

void EnableEdits(const std::array<ChartPart, 3>& edits) {
    for (const ChartPart& edit : edits) PutChartBool(*edit, u"Enabled", true);
}

void CopyTransitionColours(kelto::CDispatchPart& gradation, kelto::CDispatchPart& editor) {
    const ChartPart from = ObjectMemberOf(gradation, u"TransitionColors");
    const ChartPart to = ObjectMemberOf(editor, u"TransitionColors");
    RequireMember(from && to);
    const int32_t count = ReadLongMember(*from, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue item;
        CallDefaultMember(*from, item, CMacroArgSpec().SetLong(i));
        const ChartPart colour = ObjectOf(item);
        // An element that is no object is skipped and the remaining colours are still copied. They
        // are added to whatever the editor already holds, since nothing is removed first.
        if (!colour) continue;
        const int32_t position = ReadLongMember(*colour, u"Position");
        const int32_t value = ReadLongMember(*colour, u"Color");
        RequireMember(CallMethodByName(*to, u"Add", nullptr, CMacroArgSpec().SetLong(position),
                                       CMacroArgSpec().SetLong(value)));
    }
}

void ShowGradationType(kelto::CDispatchPart& dialog, kelto::CDispatchPart& focused, kelto::CDispatchPart& slant) {
    static constexpr std::array<const char16_t*, 5> kOptions{u"OptionButton1", u"OptionButton2", u"OptionButton3",
                                                             u"OptionButton4", u"OptionButton5"};
    std::array<ChartPart, 5> options;
    for (size_t k = 0; k < kOptions.size(); ++k) {
        options[k] = ControlNamed(dialog, kOptions[k]);
        // The options are all switched off before one is chosen, so a type outside 1 to 5 leaves
        // none selected.
        PutChartBool(*options[k], u"Value", false);
    }
    const int32_t type = ReadLongMember(focused, u"GradationType");
    if (type < 1 || type > 5) return;
    // Types count from 1 and the array from 0: type 3 selects OptionButton3 and leaves the slant
    // field enabled.
    kelto::CDispatchPart& option = *options[static_cast<size_t>(type - 1)];
    PutChartBool(option, u"Value", true);
    CallPlainMethod(option, u"SetFocus");
    // Linear, square and rectangular gradations have no slant.
    if (type == 2 || type == 4 || type == 5) PutChartBool(slant, u"Enabled", false);
}

}  // namespace

void EditGradation(CMacroValue& data) {
    const ChartPart dialogs = GetGlobalObject(u"Dialogs");
    if (!dialogs) return;
    // The gradation object is tested before the dialog is created, so a fill without one leaves no
    // dialog behind.
    const CMacroValue* held = DialogItem(data, 3, 7);
    const ChartPart gradation = held ? ObjectOf(*held) : ChartPart();
    if (!gradation) return;
    CMacroValue made;
    RequireMember(CallMethodByName(*dialogs, u"Add", &made, CMacroArgSpec().SetWide(u"GREDT")));
    const ChartPart dialog = ObjectOf(made);
    RequireMember(static_cast<bool>(dialog));
    CMacroValue focusedValue;
    RequireMember(CallMethodByName(*gradation, u"GetFocusGradation", &focusedValue));
    const ChartPart focused = ObjectOf(focusedValue);
    RequireMember(static_cast<bool>(focused));

    const std::array<ChartPart, 3> edits{ControlNamed(*dialog, u"EditValue1"), ControlNamed(*dialog, u"EditValue2"),
                                         ControlNamed(*dialog, u"EditValue3")};
    const ChartPart editor = ControlNamed(*dialog, u"GrEdt1");
    EnableEdits(edits);
    static constexpr std::array<const char16_t*, 6> kEditorValues{u"GradationType", u"CenterColor", u"BorderColor",
                                                                  u"CenterX",       u"CenterY",     u"SlantAngle"};
    for (size_t k = 0; k < kEditorValues.size(); ++k) {
        // The order of the names is the column order of the data: index 0, the type, comes from
        // (3, 1) and index 5, the slant angle, from (3, 6).
        PutChartLong(*editor, kEditorValues[k], LongItem(data, static_cast<int32_t>(k) + 1));
    }
    CopyTransitionColours(*gradation, *editor);
    // This has to come before ShowGradationType, which may disable the third field; enabling the
    // fields later would undo that.
    EnableEdits(edits);
    ShowGradationType(*dialog, *focused, *edits[2]);
    static constexpr std::array<const char16_t*, 3> kFocusValues{u"CenterX", u"CenterY", u"SlantAngle"};
    for (size_t k = 0; k < kFocusValues.size(); ++k) {
        PutChartLong(*edits[k], u"Value", ReadLongMember(*focused, kFocusValues[k]));
    }

    CMacroValue answer;
    RequireMember(CallMethodByName(*dialog, u"DoModal", &answer));
    const CMacroValue* code = ArrayElement(answer, 1);
    const CMacroValue nothing;
    CMacroValue output;
    // The dialog's code is one higher than the code the data carries: 1 becomes 0, and a missing
    // code becomes -1. The data is replaced whatever the code is, so the caller has to look at
    // element 1.
    PutDialogHead(output, CMacroArgSpec().SetLong((code ? code->ToLong() : 0) - 1));
    for (int32_t k = 1; k <= 4; ++k) {
        // The values follow the code in the answer, so elements 2 to 5 go to (3, 1) to (3, 4).
        const CMacroValue* value = ArrayElement(answer, k + 1);
        CopyDialogItem(output, 3, k, value ? *value : nothing);
    }
    for (int32_t k = 6; k <= 8; ++k) {
        const CMacroValue* value = DialogItem(data, 3, k);
        CopyDialogItem(output, 3, k, value ? *value : nothing);
    }
    // The answer is built in a separate value because items 6 to 8 are still read from `data` up
    // to this point.
    data.Clear();
    data.Copy(output);
}

}  // namespace klib
