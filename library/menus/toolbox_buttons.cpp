#include "library/menus/toolbox_buttons.h"

#include <algorithm>
#include <concepts>
#include <string>

#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_controls.h"
#include "library/startup/required_calls.h"
#include "library/startup/start_flags.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Icon names that mark a cascade rather than a command: the button keeps its own icon.
constexpr std::u16string_view kCascadeIconNames[] = {u"AQS", u"AQT"};

// The controls bound to the id once start-up is complete; null before, without a slot or with
// an empty one.
const std::vector<plat::ComPtr<kelto::CDispatchPart>>* ReadyControls(int32_t commandId) {
    if (!TheStartFlags().toolboxReady) return nullptr;
    const auto* controls = FindControlSlot(commandId);
    return controls && !controls->empty() ? controls : nullptr;
}

// The status object's text answer to member(command name, extra longs...).
template <std::same_as<CMacroArgSpec>... Extra>
std::u16string StatusText(kelto::CDispatchPart& status, const char16_t* member, std::u16string_view commandName,
                          const Extra&... extra) {
    const std::u16string name(commandName);
    CMacroValue answer;
    RequireMember(CallMethodByName(status, member, &answer, CMacroArgSpec().SetWide(name.c_str()), extra...));
    return TextOf(kelto::Dereferenced(answer));
}

int32_t LongArgument(kelto::CMacroArgs& args, uint32_t index) {
    return kelto::runtime::ConvertToLong(kelto::Dereferenced(*args.GetItem(index)));
}

}  // namespace

void ChangeTBXCtrlTable_BmpBtn(int32_t commandId, bool value, kelto::CDispatchPart* control) {
    const auto* controls = ReadyControls(commandId);
    if (!controls) return;
    for (const auto& bound : *controls) PutLongProperty(*bound, u"Value", value ? 1 : 0);
    if (control) PutLongProperty(*control, u"Value", 0);
}

void SetToolboxControlText(int32_t commandId, std::u16string_view text) {
    const auto* controls = ReadyControls(commandId);
    if (!controls) return;
    for (const auto& bound : *controls) {
        if (commandId == kFontNameControlId) {
            PutTextProperty(*bound, u"TextString", text);
            RequireMember(CallMethodByName(*bound, u"CareerRedisp", nullptr));
            RequireMember(CallMethodByName(*bound, u"SetCaretPosition", nullptr, CMacroArgSpec().SetLong(0)));
        } else {
            PutTextProperty(*bound, u"Text", text);
            RequireMember(CallMethodByName(*bound, u"SetCaretPosition", nullptr, CMacroArgSpec().SetLong(0),
                                           CMacroArgSpec().SetLong(0)));
        }
    }
}

void ChangeCascadeButton(int32_t commandId, std::u16string_view commandName) {
    const auto* controls = ReadyControls(commandId);
    if (!controls) return;
    const auto status = RequireGlobal(u"KeltoStatus");
    const std::u16string icon =
        StatusText(*status, u"ConvertName", commandName, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(2));
    const std::u16string hint = StatusText(*status, u"GetToolHint", commandName);
    const bool keepIcon = std::find(std::begin(kCascadeIconNames), std::end(kCascadeIconNames), icon) !=
                          std::end(kCascadeIconNames);
    for (const auto& bound : *controls) {
        if (!keepIcon) PutTextProperty(*bound, u"IconName", icon);
        PutTextProperty(*bound, u"HintText", hint);
        RequireMember(CallMethodByName(*bound, u"Refresh", nullptr));
    }
}

void ChangeBmpBtnProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const CMacroValue* given = args.GetCount() > 2 ? args.GetItem(2) : nullptr;
    const auto control = given && !kelto::IsEmptyValue(kelto::Dereferenced(*given)) ? RequireObject(*given) : nullptr;
    ChangeTBXCtrlTable_BmpBtn(LongArgument(args, 0), kelto::runtime::ConvertToBool(kelto::Dereferenced(*args.GetItem(1))),
                              control.Get());
}

void ChangeInputUrlProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    SetToolboxControlText(kUrlBoxControlId, TextOf(kelto::Dereferenced(*args.GetItem(0))));
}

void SetCharSizeBoxTextProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    SetToolboxControlText(kCharSizeBoxControlId, TextOf(kelto::Dereferenced(*args.GetItem(0))));
}

void ChangeCascadeButtonProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ChangeCascadeButton(LongArgument(args, 0), TextOf(kelto::Dereferenced(*args.GetItem(1))));
}

}  // namespace klib
