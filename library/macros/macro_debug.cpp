/*
 * Runs macros under the debugger, and posts macro runs to a timer so that they start after the
 * calling procedure has returned. DebugMacro greys commands, switches the engine's debugger
 * activation, loops over runs and then undoes these steps, with a separate path for errors.
 * PostMacroRun stores the macro in a timer's Tag; OnDebugPostTimerProcedure takes it out on the
 * tick, removes the timer and passes the macro's name and container to the dialog procedures.
 * RepeatRunMacroProcedure reads the dialog's data back and posts that macro again.
 */
#include "library/macros/macro_debug.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/documents/kelto_document.h"
#include "library/frame/global_object_access.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/macros/macro_calls.h"
#include "library/macros/macro_containers.h"
#include "library/macros/macro_project_run.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kPostTimer[] = u"DebugPost";
constexpr int32_t kPostTimerInterval = 10;
constexpr int32_t kPostedRun = 1;
constexpr int32_t kPostedEdit = 3;
constexpr int32_t kDebugStopped = 2;
constexpr int32_t kDebugRestart = 1;

void GreyDebugCommands(bool grey) {
    CallProcedure(grey ? u"SETGRAYOUTMODE" : u"RESETGRAYOUTMODE", nullptr, CMacroArgSpec().SetLong(kDebugGreyedCommands));
}

void PutActivation(int32_t value) {
    PutMacroProperty(*RequireMacroGlobal(u"MacroEngine"), u"DebuggerActivation", CMacroArgSpec().SetLong(value));
}

void ReadKey(const CMacroValue& keyed, const char16_t* key, CMacroValue& out) {
    static_cast<void>(GetArrayItem(keyed, out, CMacroArgSpec().SetWide(key)));
}

// Runs the macro under the debugger until the debugger stops asking for a restart; a stop at a
// statement goes to the macro dialog's data.
void RunUnderDebugger(kelto::CDispatchPart& macro, int32_t kind) {
    CMacroValue dialog;
    CallDefaultMember(*RequireMacroGlobal(u"DebugDialogs"), dialog, CMacroArgSpec().SetWide(u"DBG_Main"));
    const MacroObject debugger = RequireMacroObject(dialog);
    // The state is read after each run, and any code but kDebugRestart ends the loop. With codes
    // 1, 1, 2 the macro runs three times, and the third pass reports the stop and returns.
    for (;;) {
        RunMacro(macro, 1);
        CMacroValue state;
        CallMacroMember(*debugger, u"GetDebugState", &state);
        CMacroValue stateCode;
        ReadKey(kelto::Dereferenced(state), u"state", stateCode);
        const int32_t code = kelto::Dereferenced(stateCode).ToLong();
        if (code == kDebugStopped) {
            CMacroValue object;
            CMacroValue line;
            CMacroValue column;
            ReadKey(kelto::Dereferenced(state), u"object", object);
            ReadKey(kelto::Dereferenced(state), u"line", line);
            ReadKey(kelto::Dereferenced(state), u"column", column);
            // Object, line and column go by reference, so these locals must live until the call
            // returns. The -1 is the automation value for True.
            CallProcedure(u"SetDialogDataMac", nullptr, CMacroArgSpec().SetLong(2), CMacroArgSpec().SetValueRef(&object),
                          CMacroArgSpec().SetLong(kind), CMacroArgSpec().SetBool(-1), CMacroArgSpec().SetValueRef(&line),
                          CMacroArgSpec().SetValueRef(&column), CMacroArgSpec());
        }
        if (code != kDebugRestart) return;
    }
}

// The macro dialog's data ("MAC_Sel") as last kept.
void LoadMacroDialogData(CMacroValue& data) {
    CMacroValue request;
    // The request is an array whose key 1 holds the name of the wanted data.
    request.MakeArray();
    SetTextValue(request.GetArray()->Slot(kelto::MacroArray::Key{1}), u"MAC_Sel");
    CallProcedure(u"GETDIALOGDATA", &data, CMacroArgSpec().SetArray(request.GetArray()));
}

MacroObject ApplicationTimers() {
    kelto::CDispatchPart* application = PeekApplication();
    if (!application) RaiseMacroMemberMissing();
    return RequireMacroProperty(*application, u"Timers");
}

}  // namespace

void DebugMacro(kelto::CDispatchPart& macro, int32_t kind) {
    // The frame itself is not used: asking for it tests that the project has a "Main" before
    // anything is greyed or activated. A failure shows the message box and ends here.
    try {
        CMacroValue frame;
        CallMacroMember(*RequireMacroProperty(macro, u"Project"), u"GetMacroFrame", &frame, CMacroArgSpec().SetWide(u"Main"));
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        CallProcedure(u"ShowErrMsgBox", nullptr);
        return;
    }
    // Closing this dialog is a courtesy: if it is absent or refuses, the error is dropped and
    // debugging goes on.
    try {
        CMacroValue visor;
        CallDefaultMember(*RequireMacroGlobal(u"Dialogs"), visor, CMacroArgSpec().SetWide(u"MacroVisor"));
        CallMacroMember(*RequireMacroObject(visor), u"Close", nullptr);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
    // Tells the error path whether `saved` holds the engine's setting or just its initial 0, which
    // must not be written back.
    bool activationRead = false;
    int32_t saved = 0;
    try {
        GreyDebugCommands(true);
        // A True answer ends the call at once: the commands are released, and neither the
        // activation nor the macro is touched.
        if (CallEngineBool(u"KELTO_MakeDebugger")) {
            GreyDebugCommands(false);
            return;
        }
        CMacroValue activation;
        GetMacroProperty(*RequireMacroGlobal(u"MacroEngine"), u"DebuggerActivation", activation);
        // Held as a truth value, so what is put back later is 1 or 0.
        saved = kelto::Dereferenced(activation).ToBool() ? 1 : 0;
        activationRead = true;
        PutActivation(kDebuggerActivation);
        RunUnderDebugger(macro, kind);
        PutActivation(saved);
        CallProcedure(u"KELTO_RemoveDebugger", nullptr);
        GreyDebugCommands(false);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        // Undoing can raise as well, for instance when there is no DebugProject. That second error
        // is dropped too, so it does not reach DebugMacro's caller.
        try {
            if (activationRead) PutActivation(saved);
            CMacroValue references;
            GetMacroProperty(*RequireMacroProperty(*RequireMacroGlobal(u"Projects"), u"DebugProject"), u"RefCount", references);
            // The debugger is removed only while its project still counts references.
            const bool removed = kelto::Dereferenced(references).ToLong() != 0;
            if (removed) CallProcedure(u"KELTO_RemoveDebugger", nullptr);
            if (activationRead && removed) GreyDebugCommands(false);
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();
        }
    }
}

void PostMacroRun(kelto::CDispatchPart& macro) {
    const MacroObject timers = ApplicationTimers();
    CMacroValue added;
    // The timer collection's Add is reached as a property get with the name as its argument, and
    // it must answer the new timer object.
    GetMacroProperty(*timers, u"Add", added, CMacroArgSpec().SetWide(kPostTimer));
    const MacroObject timer = RequireMacroObject(added);
    PutMacroProperty(*timer, u"Interval", CMacroArgSpec().SetLong(kPostTimerInterval));
    CMacroValue tag;
    tag.MakeArray();
    // The slot takes its own reference to the macro, because the caller's may be gone by the time
    // the timer ticks. The tick handler reads keys 1 and 2 in the same layout.
    tag.GetArray()->Slot(kelto::MacroArray::Key{1}).SetObject(&macro, kelto::macro_ref::kAddRef);
    tag.GetArray()->Slot(kelto::MacroArray::Key{2}).SetLong(kPostedRun);
    PutMacroProperty(*timer, u"Tag", CMacroArgSpec().SetArray(tag.GetArray()));
    // Enabled last, so the timer cannot tick before its interval and tag are set.
    PutMacroProperty(*timer, u"Enable", CMacroArgSpec().SetBool(-1));
}

void DoDebugProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    DebugMacro(*RequireMacroObject(*args.GetItem(0)), kelto::Dereferenced(*args.GetItem(1)).ToLong());
}

void PostRunMacroProcedure(kelto::CMacroArgs& args, CMacroValue&) { PostMacroRun(*RequireMacroObject(*args.GetItem(0))); }

void OnDebugPostTimerProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const MacroObject timer = RequireMacroObject(*args.GetItem(0));
    CMacroValue tag;
    GetMacroProperty(*timer, u"Tag", tag);
    // The timer goes before its tag is relied on: a tag without a macro cannot make it tick again.
    PutMacroProperty(*timer, u"Enable", CMacroArgSpec().SetBool(0));
    CMacroValue name;
    GetMacroProperty(*timer, u"Name", name);
    // The name is copied out as text first, since Remove finds the timer by it.
    const std::u16string timerName = TextOf(name);
    CallMacroMember(*ApplicationTimers(), u"Remove", nullptr, CMacroArgSpec().SetWide(timerName.c_str()));
    CMacroValue held;
    static_cast<void>(GetArrayItem(kelto::Dereferenced(tag), held, CMacroArgSpec().SetLong(1)));
    const MacroObject macro = RequireMacroObject(held);
    CMacroValue kindValue;
    static_cast<void>(GetArrayItem(kelto::Dereferenced(tag), kindValue, CMacroArgSpec().SetLong(2)));
    const int32_t posted = kelto::Dereferenced(kindValue).ToLong();
    CMacroValue macroName;
    GetMacroProperty(*macro, u"Name", macroName);
    CMacroValue parent;
    GetMacroProperty(*macro, u"Parent", parent);
    const MacroObject parentObject = HostObjectOf(parent);
    // A macro counts as a system macro when its Parent is the very application object. Any other
    // parent, or none, makes it a document macro.
    const bool system = parentObject && parentObject.Get() == PeekApplication();
    CallProcedure(u"SetDialogDataMac", nullptr, CMacroArgSpec().SetLong(posted), CMacroArgSpec().SetValueRef(&macroName),
                  CMacroArgSpec().SetLong(system ? macro_container::kSystem : macro_container::kDocument),
                  CMacroArgSpec().SetBool(0), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec());
    CallProcedure(u"DoSelectMacro", nullptr, CMacroArgSpec().SetLong(0));
    CMacroValue data;
    LoadMacroDialogData(data);
    if (posted == kPostedEdit)
        CallProcedure(u"ME_EditMac", nullptr, CMacroArgSpec().SetObject(macro.Get()), CMacroArgSpec(), CMacroArgSpec());
}

void RepeatRunMacroProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CMacroValue data;
    LoadMacroDialogData(data);
    CMacroValue container;
    // In the dialog's data, item (3, 3) is the container and item (3, 2), read further down, the
    // macro's name.
    static_cast<void>(GetArrayItem(kelto::Dereferenced(data), container, CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(3)));
    MacroObject collection;
    switch (kelto::Dereferenced(container).ToLong()) {
    case macro_container::kSystem:
        collection = MacroObject(SystemMacroCollection());
        break;
    case macro_container::kDocument:
        collection = CurrentDocumentMacros();
        break;
    default:
        CallProcedure(u"DebugMsgBox", nullptr, CMacroArgSpec().SetWide(u"繰り返しの対象外です"));
        return;
    }
    // No collection, for example with no document open, ends the repeat without a message.
    if (!collection) return;
    CMacroValue name;
    static_cast<void>(GetArrayItem(kelto::Dereferenced(data), name, CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(2)));
    MacroObject macro;
    // A look-up that raises ends the repeat quietly, just as an answer that is no object does, so
    // a macro deleted since its last run is not an error.
    try {
        macro = LookUpMacro(*collection, TextOf(name));
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return;
    }
    if (macro) PostMacroRun(*macro);
}

}  // namespace klib
