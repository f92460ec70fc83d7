/*
 * Turns the toolbars' hints off and on again, keeping the hint mode in the shared toolbox settings
 * between the two calls, so an off call has to come before the on call that restores it.
 */
#include "library/menus/toolbox_hint_mode.h"

#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_settings.h"
#include "library/startup/required_calls.h"

namespace klib {

bool SetHintOnHelpMode(bool on) {
    const bool done = RunReportingHostErrors([on] {
        const plat::ComPtr<kelto::CDispatchPart> toolBars = RequiredGlobal(u"ToolBars");
        if (ReadLongMember(*toolBars, u"Count") == 0) return;
        ToolboxSettings& settings = TheToolboxSettings();
        if (!on) {
            kelto::CMacroValue first;
            CallDefaultMember(*toolBars, first, kelto::CMacroArgSpec().SetLong(1));
            // Read before the loop below writes 0; with mode 2 on the first toolbar, off saves 2
            // and on later gives 2 to every toolbar, whatever the others had.
            settings.savedHintMode = ReadLongMember(*RequireObject(first), u"HIntMode");
        }
        const int32_t hintMode = on ? settings.savedHintMode : 0;
        ForEachItem(*toolBars, [&](kelto::CDispatchPart& toolBar) {
            PutLongProperty(toolBar, u"HIntMode", hintMode);
            PutLongProperty(toolBar, u"GuidanceMode", on ? 1 : 0);
        });
    });
    return !done;
}

void SetHintOnHelpModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(SetHintOnHelpMode(kelto::runtime::ConvertToBool(kelto::Dereferenced(*args.GetItem(0)))) ? -1 : 0);
}

}  // namespace klib
