/*
 * Turns names, identifiers and assigned keys into command runs. CommandSetRun is the centre: it
 * brings a name to its internal form, asks KeltoStatus whether the command may run, and hands it
 * to the application's CommandSet. Keys arrive through HandleAssignedKey, which looks up the
 * assignment and passes it to KeyAssingCommandExecute, and that picks a macro, a command or a
 * procedure by the assignment's kind. State changed around a call, such as the queue mode or the
 * open operation, is put back on errors as well.
 */
#include "library/menus/command_by_name.h"

#include "library/frame/global_object_access.h"
#include "library/frame/information_display.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_execution.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/menus/menu_loop_events.h"
#include "library/startup/key_table_forbid.h"
#include "library/startup/required_calls.h"
#include "library/startup/window_count.h"
#include "platform/util/message_beep.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The macro recording key: 221 with Shift and Ctrl.
constexpr int32_t kRecordingKey = 221;
constexpr int32_t kRecordingKeyShift = 3;
// Scripts after which the kept repeat command is not stored again.
constexpr char16_t kRepeatCommandScript[] = u"繰り返し";
constexpr char16_t kEscMenuScript[] = u"ESCﾒﾆｭｰ";

void PutQueueMode(kelto::CDispatchPart& workPlace, int32_t mode) {
    if (!PutPropertyByName(workPlace, u"QueueMode", CMacroArgSpec().SetLong(mode))) RaiseMissingMember();
}

// Runs the named procedure with the work place's queue mode 1, and puts it back to 0 on every way out.
void RunProcedureWithQueueHeld(const kelto::CMacroString& procedure) {
    auto* application = PeekApplication();
    if (!application) RaiseMissingMember();
    const auto workPlace = RequireObjectProperty(*application, u"WorkPlace");
    // Stands outside the try: if the mode cannot be set to 1, the error passes on with no attempt
    // to put it back.
    PutQueueMode(*workPlace, 1);
    try {
        CallProcedureV(procedure, nullptr, ArgSpecList());
    } catch (...) {
        // Put back before rethrowing, so the caller's error handling already sees the queue
        // released.
        PutQueueMode(*workPlace, 0);
        throw;
    }
    PutQueueMode(*workPlace, 0);
}

}  // namespace

int32_t GrayoutStatusOfName(kelto::CDispatchPart& status, const kelto::CMacroString& command) {
    CMacroValue answer;
    if (!CallMethodByName(status, u"GetGrayoutStatus", &answer, CMacroArgSpec().SetString(command),
                          CMacroArgSpec().SetLong(command_name_kind::kInternal))) {
        RaiseMissingMember();
    }
    return answer.ToLong();
}

int32_t GrayoutStatusOfId(kelto::CDispatchPart& status, int32_t id) {
    CMacroValue answer;
    if (!CallMethodByName(status, u"GetGrayoutStatus", &answer, CMacroArgSpec().SetLong(id),
                          CMacroArgSpec().SetLong(command_name_kind::kId))) {
        RaiseMissingMember();
    }
    return answer.ToLong();
}

void CommandSetRun(const kelto::CMacroString& name, int32_t type) {
    if (type != command_name_kind::kWritten && type != command_name_kind::kInternal) return;
    const auto status = RequireGlobal(u"KeltoStatus");
    // Starts as the given name, which is already right for kInternal; only kWritten replaces it
    // with the converted one.
    kelto::CMacroString command(name);
    if (type == command_name_kind::kWritten) {
        CMacroValue converted;
        if (!CallMethodByName(*status, u"ConvertName", &converted, CMacroArgSpec().SetString(name),
                              CMacroArgSpec().SetLong(command_name_kind::kWritten),
                              CMacroArgSpec().SetLong(command_name_kind::kInternal))) {
            RaiseMissingMember();
        }
        converted.ToString(command);
    }
    // Only 0 holds a command back here, so status 2 (no opinion) runs it just as 1 does. The macro
    // branch of KeyAssingCommandExecute is stricter and asks for exactly 1.
    if (GrayoutStatusOfName(*status, command) == 0) {
        plat::MessageBeep();
        return;
    }
    auto* application = PeekApplication();
    if (!application) RaiseMissingMember();
    const auto commandSet = RequireObjectProperty(*application, u"CommandSet");
    if (!CallMethodByName(*commandSet, u"Run", nullptr, CMacroArgSpec().SetString(command))) RaiseMissingMember();
}

void CommandSetRunProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    kelto::CMacroString name;
    args.GetItem(0)->ToString(name);
    CommandSetRun(name, args.GetItem(1)->ToLong());
}

void CommandSetRunByIdProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> status = GetGlobalObject(u"KeltoStatus");
    if (!status) return;
    CMacroValue name;
    RequireMemberFound(CallMethodByName(*status, u"GetName", &name, CMacroArgSpec().SetLong(args.GetItem(0)->ToLong()),
                                        CMacroArgSpec().SetLong(command_name_kind::kInternal)));
    kelto::CMacroString text;
    name.ToString(text);
    // GetName was asked for the internal name, so passing kInternal skips a second conversion. The
    // greyed check still applies.
    CommandSetRun(text, command_name_kind::kInternal);
}

void MessageBeepProcedure(kelto::CMacroArgs&, CMacroValue&) { plat::MessageBeep(); }

int32_t DisplayEscMenuSetting() {
    CMacroValue setting;
    CallProcedure(u"GetRegGeneralOperation", &setting, CMacroArgSpec().SetWide(u"DisplayESCMenu"));
    return setting.GetType() == kelto::macro_type::kEmpty ? 0 : setting.ToLong();
}

void GetDisplayEscMenu(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(DisplayEscMenuSetting()); }

int32_t KeyAssingCommandExecute(kelto::CDispatchPart* assignment) {
    // Checked before the assignment is touched, so a forbidden key table causes no property reads
    // and leaves the repeat command alone.
    if (IsKeyTableForbidden() || !assignment) return 0;
    CMacroValue scriptValue;
    if (!GetPropertyByName(*assignment, u"Script", scriptValue)) RaiseMissingMember();
    kelto::CMacroString script;
    scriptValue.ToString(script);
    CMacroValue keptRepeat;
    // Must be read before the key's action runs, because that action may itself change the repeat
    // command. The value kept here is what gets stored again below.
    CallProcedure(u"__GETREPEATCOMMAND", &keptRepeat);
    const int32_t kind = RequireLongProperty(*assignment, u"Kind");
    // Records that the kind was recognised, not that anything happened: a macro held back by its
    // status or a greyed command that only beeped still gives 1.
    int32_t ran = 1;
    if (kind == key_assignment_kind::kMacroScript) {
        // Macros need status 1 exactly; with any other value the script is skipped without a beep.
        if (GrayoutStatusOfId(*RequireGlobal(u"KeltoStatus"), kMacroExecutionCommand) == 1) {
            CallProcedure(u"KELTO_RunSMac2", nullptr, CMacroArgSpec().SetString(script));
        }
    } else if (kind == key_assignment_kind::kCommand) {
        CommandSetRun(script, command_name_kind::kWritten);
    } else if (kind == key_assignment_kind::kProcedure) {
        RunProcedureWithQueueHeld(script);
    } else {
        ran = 0;
    }
    // Reached for unrecognised kinds too, but not when the action threw. The two excepted scripts
    // keep whatever repeat command they left behind.
    if (!script.IsEqualWide(kRepeatCommandScript) && !script.IsEqualWide(kEscMenuScript)) {
        const kelto::CMacroValue& kept = kelto::Dereferenced(keptRepeat);
        // When the kept value is not an array there is nothing to store again, and the current
        // repeat command stays.
        if (kept.GetType() == kelto::macro_type::kArray && kept.GetArray()) {
            CallProcedure(u"SetRepeatCommand", nullptr, CMacroArgSpec().SetArray(kept.GetArray()));
        }
    }
    return ran;
}

void KeyAssingCommandExecuteProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // A missing argument or one that is not an object becomes a null assignment, which gives False
    // rather than an error.
    const CMacroValue* given = args.GetCount() > 0 ? &kelto::Dereferenced(*args.GetItem(0)) : nullptr;
    const auto assignment = given && given->GetType() == kelto::macro_type::kObject ? RequireObject(*given)
                                                                                     : plat::ComPtr<kelto::CDispatchPart>();
    result.SetBool(KeyAssingCommandExecute(assignment.Get()));
}

void HandleAssignedKey(int32_t keyCode, int32_t shiftState, kelto::CDispatchPart* keyEvent) {
    // Has to come before GetKey, so that the lookup works on a loaded table.
    CallProcedure(u"LoadKeyTableFile", nullptr);
    CMacroValue found;
    if (!CallMethodByName(*RequireGlobal(u"Keys"), u"GetKey", &found, CMacroArgSpec().SetLong(keyCode),
                          CMacroArgSpec().SetLong(shiftState))) {
        RaiseMissingMember();
    }
    // This key is settled before its assignment is considered, so an assignment on it does not run
    // from here. The return also leaves the key event undisposed.
    if (keyCode == kRecordingKey && shiftState == kRecordingKeyShift) {
        CallProcedure(IsRecording() ? u"RecordCIDQuestion" : u"MACRORECORDSTARTEVENT", nullptr);
        return;
    }
    const CMacroValue& given = kelto::Dereferenced(found);
    const auto assignment =
        given.GetType() == kelto::macro_type::kObject ? RequireObject(given) : plat::ComPtr<kelto::CDispatchPart>();
    // On 0 the event is left as it is, so the host can still handle the key.
    if (KeyAssingCommandExecute(assignment.Get()) != 0 && keyEvent) {
        if (!CallMethodByName(*keyEvent, u"DisposeKeyEvent", nullptr)) RaiseMissingMember();
    }
}

void OpenEscMenu(kelto::CMacroArgs&, CMacroValue&) {
    // Both checks come before the operation begins, so returning here leaves nothing to end.
    if (DisplayEscMenuSetting() == 0 || MacroExecuting()) return;
    CallProcedure(u"KeltoBeginOperation", nullptr);
    // The operation ends on every way out: one left open would hold the operation count up.
    try {
        // Read before anything is hidden, since the row's earlier state decides both the hiding
        // and the later showing.
        const bool functionKeysShown = IsFunctionKeyRowDisplayed();
        CallProcedure(u"HIDEINFORMATION_STBAR", nullptr);
        if (functionKeysShown) CallProcedure(u"HideFunctionKey", nullptr);
        if (!CallMethodByName(*RequireGlobal(u"KeltoStatus"), u"OpenESCMenu", nullptr)) RaiseMissingMember();
        // Counted after OpenESCMenu returns, not before, because the number of windows may have
        // changed in the meantime.
        if (OpenWindowCount() > 0) {
            ShowCharInformation();
            if (functionKeysShown) CallProcedure(u"ShowFunctionKey", nullptr, CMacroArgSpec().SetLong(0));
        }
    } catch (...) {
        CallProcedure(u"KeltoEndOperation", nullptr);
        throw;
    }
    // The normal way out; the handler above rethrows, so the operation is ended once on either
    // path.
    CallProcedure(u"KeltoEndOperation", nullptr);
}

}  // namespace klib
