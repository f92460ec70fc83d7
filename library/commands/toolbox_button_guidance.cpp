/*
 * Picks a text by the button's TagNumber and shows it with ShowGuidanceText, which does not touch
 * the stored guidance text. Because that copy stays intact, the call made on leaving the button
 * can put the earlier line back from it.
 */
#include "library/commands/toolbox_button_guidance.h"

#include <string>

#include "library/commands/status_guidance.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/command_by_name.h"
#include "library/menus/toolbox_state.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;

constexpr int32_t kHelpTextOfGuidance = 2;

// TagNumber 0 or 1 looks up help by the button's Name and 2 takes its HintText. Another number
// gives an empty text, which the caller still shows.
std::u16string ButtonGuidance(kelto::CDispatchPart& button) {
    switch (ReadLongMember(button, u"TagNumber")) {
        case 0:
        case 1: {
            kelto::CMacroValue text;
            // The temporary name string lives until the whole call expression ends, so its pointer
            // stays valid during the call.
            RequireMember(CallMethodByName(*RequiredGlobal(u"KeltoStatus"), u"GetHelpText", &text,
                                           CMacroArgSpec().SetWide(ReadTextMember(button, u"Name").c_str()),
                                           CMacroArgSpec().SetLong(command_name_kind::kInternal),
                                           CMacroArgSpec().SetLong(kHelpTextOfGuidance)));
            return TextOf(kelto::Dereferenced(text));
        }
        case 2: return ReadTextMember(button, u"HintText");
        default: return {};
    }
}

}  // namespace

void TbxNotifyGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (kelto::Dereferenced(*args.GetItem(0)).ToBool()) {
        const auto button = ObjectOf(*args.GetItem(1));
        if (button) ShowGuidanceText(ButtonGuidance(*button));
        return;
    }
    const std::u16string kept = TheToolboxState().guidanceText;
    if (kept.empty()) {
        HideGuidance();
    } else {
        ShowGuidanceText(kept);
    }
}

}  // namespace klib
