/*
 * Receives a toolbox event as a control and an event name and passes it on. A click is handled
 * here and runs a command or macro under the control's own name; the other three events go to the
 * handlers set by the library. An unknown event name does nothing.
 */
#include "library/startup/toolbox_events.h"

#include "common/macro_string.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"
#include "library/startup/toolbox_button_handlers.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kClickSound = 3;
constexpr int32_t kRunFromToolbox = 2;

// The host's own comparison of event names, through its engine procedure "Exact".
bool IsEvent(const kelto::CMacroString& name, const char16_t* event) {
    CMacroValue equal;
    CallProcedure(u"Exact", &equal, CMacroArgSpec().SetString(name), CMacroArgSpec().SetWide(event),
                  CMacroArgSpec().SetLong(1));
    return equal.ToBool();
}

void OnClick(kelto::CDispatchPart& control) {
    CMacroValue nameValue;
    // The name is read before the sound plays, so a control without one raises silently.
    if (!GetPropertyByName(control, u"Name", nameValue)) RaiseMissingMember();
    kelto::CMacroString name;
    nameValue.ToString(name);
    CallProcedure(u"PLAYSOUND", nullptr, CMacroArgSpec().SetLong(kClickSound), CMacroArgSpec().SetBool(0),
                  CMacroArgSpec().SetBool(0));
    // The school edition's own button is handled by the school edition's set-up, not built yet.
    if (name.IsEqualWide(u"AHU")) RaiseNotBuilt();
    // The tag number chooses the runner: 0 and 1 run the name as a command, 2 runs it as a macro,
    // and other numbers run nothing.
    switch (RequireLongProperty(control, u"TagNumber")) {
        case 0:
        case 1:
            CallProcedure(u"COMMANDSETRUN", nullptr, CMacroArgSpec().SetString(name),
                          CMacroArgSpec().SetLong(kRunFromToolbox));
            break;
        case 2: CallProcedure(u"KELTO_RunSMac2", nullptr, CMacroArgSpec().SetString(name)); break;
        default: break;
    }
}

}  // namespace

void TbxDoDelegate(kelto::CMacroArgs& args, CMacroValue&) {
    kelto::CMacroString event;
    args.GetItem(1)->ToString(event);
    // The control is required to be an object only once the event name is recognised.
    if (IsEvent(event, u"Click")) {
        OnClick(*RequireObject(*args.GetItem(0)));
        return;
    }
    // Fetched at each event, so handlers set later take effect at the next one.
    const ToolboxButtonHandlers& handlers = CurrentToolboxButtonHandlers();
    if (IsEvent(event, u"QueryCancelPush")) {
        if (!handlers.queryCancelPush) RaiseNotBuilt();
        // The answer is not handed back through the procedure's result.
        static_cast<void>(handlers.queryCancelPush(*RequireObject(*args.GetItem(0))));
    } else if (IsEvent(event, u"ButtonClick")) {
        if (!handlers.buttonClick) RaiseNotBuilt();
        handlers.buttonClick(*RequireObject(*args.GetItem(0)));
    } else if (IsEvent(event, u"IconClick")) {
        if (!handlers.iconClick) RaiseNotBuilt();
        handlers.iconClick(*RequireObject(*args.GetItem(0)));
    }
}

}  // namespace klib
