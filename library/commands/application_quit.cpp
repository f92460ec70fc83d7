/*
 * Decides whether the application may quit. QueryUnloadApplication checks the force flag, the
 * grayout state and open modal dialogs in that order, then lets CanIQuit ask about a running
 * operation, the recording, the windows and the macro applications. QueryLogOff takes its own
 * path: the macro applications' end-session query, then CanIQuitAtLogOff, which calls QUERYAPLQUIT
 * instead of walking the windows, then the unload. The paths share the quit state and bracket the
 * recorded quit statement with a mark, so that a refusal can take the statement out again.
 */
#include "library/commands/application_quit.h"

#include "common/dispatch/macro_enum.h"
#include "common/runtime/macro_error.h"
#include "library/commands/host_calls.h"
#include "library/file/recording_on_close.h"
#include "library/file/file_close.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/file/quit_state.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"
#include "library/menus/application_unload.h"
#include "library/startup/command_library_cache.h"
#include "library/startup/system_project.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kQuitCommand = 15;
constexpr int32_t kGrayoutById = 3;
constexpr int32_t kRecordedQuitStatement = 542;
constexpr int32_t kMacroApplicationsLibrary = 16;
constexpr int32_t kEndSessionRefused = 3;
constexpr int32_t kQueryResultRefused = 5;
constexpr int32_t kMessageButtons = 1;
// The answer of a question that ends a running operation, passed to WorkPlace.Revolve.
constexpr int32_t kRevolveEndOperation = 2;

bool BoolProcedure(const char16_t* name) {
    CMacroValue answer;
    CallProcedure(name, &answer);
    return kelto::Dereferenced(answer).ToBool();
}

// Does nothing when there is no application object; the result of the put is dropped as well.
void PutOnApplication(const char16_t* member, const CMacroArgSpec& value) {
    if (const DispatchPtr application = GetApplication()) {
        static_cast<void>(PutPropertyByName(*application, member, value));
    }
}

// The host's grayout state lets the application quit; a host without a status object does not.
bool QuitAllowedByGrayout() {
    return LongResultOnGlobal(u"KeltoStatus", u"GetGrayoutStatus", CMacroArgSpec().SetLong(kQuitCommand),
                              CMacroArgSpec().SetLong(kGrayoutById)) != 0;
}

// A running operation: asked whether to end it; any answer goes on with the quit.
void OfferToEndRunningOperation() {
    if (!BoolProcedure(u"KELTO_IsRecursive")) return;
    if (ShowWarningByCode(quit_message::kRunningOperation, nullptr, kMessageButtons, 0) != message_answer::kGoOn) {
        return;
    }
    // Reached only with the go-on answer; after another one the operation is left running and
    // CanIQuit carries on regardless.
    CallProcedure(u"KELTO_EndEditQ", nullptr);
    PutRevolve(kRevolveEndOperation);
}

// The current window first; then, from the last one back, every other window, shown so that
// the user sees what is asked about; the current one is shown again at the end.
bool EveryWindowMayClose() {
    const DispatchPtr windows = GetGlobalObject(u"Windows");
    const int32_t count = windows ? ReadLongMember(*windows, u"Count") : 0;
    // A missing Windows object counts as zero windows, and with nothing to ask the quit is agreed.
    if (count == 0) return true;
    const DispatchPtr current = GetGlobalObject(u"Window");
    bool agreed = !current || CanICloseWindow(*current, 1, false);
    // With three windows the positions asked are 3, 2, 1. The first refusal ends the loop before a
    // further window is made visible.
    for (int32_t position = count; agreed && position >= 1; --position) {
        CMacroValue item;
        CallDefaultMember(*windows, item, CMacroArgSpec().SetLong(position));
        const DispatchPtr window = ObjectOf(item);
        // The current window was asked before the loop, so it is recognised by its object pointer
        // and not asked twice.
        if (!window || window.Get() == current.Get()) continue;
        static_cast<void>(PutPropertyByName(*window, u"Visible", CMacroArgSpec().SetBool(1)));
        agreed = CanICloseWindow(*window, 1, false);
    }
    // The loop ends through its condition and not by a return, so this also runs after a refusal.
    if (current) static_cast<void>(PutPropertyByName(*current, u"Visible", CMacroArgSpec().SetBool(1)));
    return agreed;
}

// Whether the dialog answers true to `Modal` or `Lock`; a dialog without them is neither.
bool DialogHoldsApplication(const CMacroValue& element) {
    const DispatchPtr dialog = ObjectOf(element);
    if (!dialog) return false;
    for (const char16_t* member : {u"Modal", u"Lock"}) {
        CMacroValue state;
        // A member that cannot be read counts as false, and the next one is still tried.
        if (GetPropertyByName(*dialog, member, state) && kelto::Dereferenced(state).ToBool()) return true;
    }
    return false;
}

bool ModalDialogOpen() {
    const DispatchPtr dialogs = GetGlobalObject(u"Dialogs");
    if (!dialogs) return false;
    // An error while the dialogs are enumerated counts as no modal dialog, and the error state is
    // reset so that it does not outlive this test. Only the not-implemented error is passed on to
    // the caller.
    try {
        const plat::ComPtr<kelto::IMacroEnumVariant> enumerator = kelto::NewEnumerator(*dialogs);
        CMacroValue element;
        while (enumerator->Next(1, &element, nullptr) == plat::S_OK) {
            if (DialogHoldsApplication(element)) return true;
            // Next fills the same element each round, so the previous dialog's value is let go
            // first.
            element.Clear();
        }
    } catch (const kelto::CMacroException& error) {
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
    }
    return false;
}

// The recording is marked to be dropped when the quit is refused, its mark cleared when it goes.
void RecordQuitOutcome(bool agreed) {
    if (IsRecording()) RecordMark(agreed ? record_mark::kClear : record_mark::kDeleteToMark);
}

}  // namespace

// A missing application object or a failed method call reads as a closed menu.
bool IsEscMenuOpen() {
    const DispatchPtr application = GetApplication();
    CMacroValue open;
    return application && CallMethodByName(*application, u"xvlIsEscMenuOpen", &open) &&
           kelto::Dereferenced(open).ToBool();
}

bool IsApplicationModal() { return ModalDialogOpen() || IsEscMenuOpen(); }

// Type 1 asks the macro applications and may be refused; type 2 has them saved and goes on
// whatever comes of it; another type, such as 3, does neither. The count is taken first, so with
// no macro applications there is no question and no saving.
bool MacroApplicationsLetQuit(int32_t type) {
    if (BoolProcedure(u"IsME_Inited")) {
        // Held to the end of the block, so that it spans all the ME_ calls below.
        const CommandLibraryUse library(kMacroApplicationsLibrary);
        CMacroValue count;
        CallProcedure(u"ME_CountMacApps", &count);
        if (kelto::Dereferenced(count).ToLong() != 0) {
            if (type == 1) {
                if (!BoolProcedure(u"ME_QueryCloseSysMacApps")) {
                    CallProcedure(u"SETXVLQFUNCRESULT", nullptr, CMacroArgSpec().SetLong(kQueryResultRefused));
                    return false;
                }
            } else if (type == 2) {
                CallProcedure(u"ME_SaveMacApps", nullptr);
            }
        }
    }
    // Every agreeing path comes through here, also the one where IsME_Inited answers false; a
    // refusal has returned before it.
    PutOnApplication(u"Active", CMacroArgSpec().SetBool(1));
    return true;
}

bool CanIQuit() {
    QuitState& state = CurrentQuitState();
    // Cleared here as well as in QueryUnloadApplication, because CANIQUIT? calls this function
    // directly and would otherwise still show an earlier query's reason.
    state.closeResult = close_result::kNone;
    OfferToEndRunningOperation();
    if (FindRecordingDialog()) {
        if (IsRecording()) {
            // The mark must come before the quit statement: kDeleteToMark then removes the
            // statement when the quit is refused.
            RecordMark(record_mark::kStartLine);
            RecordLongs(kRecordedQuitStatement, {});
        }
        if (!RecordMacroOnClose(0, 1, 0)) {
            RecordMark(record_mark::kDeleteToMark);
            state.closeResult = close_result::kRefused;
            return false;
        }
    }
    bool agreed = EveryWindowMayClose();
    // Asked only after the windows have agreed, with the quit type that the state holds at that
    // moment.
    if (agreed && !MacroApplicationsLetQuit(state.quitType)) {
        agreed = false;
        state.closeResult = close_result::kRefused;
    }
    RecordQuitOutcome(agreed);
    return agreed;
}

// Differs from CanIQuit in asking the grayout state itself, in passing the recorded statement's
// number to RecordMacroOnClose, and in leaving closeResult unwritten. The preset handed over is 0
// while recording and 1 otherwise.
bool CanIQuitAtLogOff() {
    if (!QuitAllowedByGrayout()) return false;
    if (FindRecordingDialog()) {
        int32_t preset = 1;
        if (IsRecording()) {
            RecordMark(record_mark::kStartLine);
            RecordLongs(kRecordedQuitStatement, {});
            preset = 0;
        }
        if (!RecordMacroOnClose(kRecordedQuitStatement, preset, 0)) {
            RecordMark(record_mark::kDeleteToMark);
            return false;
        }
    }
    const bool agreed = BoolProcedure(u"QUERYAPLQUIT");
    RecordQuitOutcome(agreed);
    return agreed;
}

bool QueryUnloadApplication(int32_t type) {
    MakeEditionProjectCurrent();
    QuitState& state = CurrentQuitState();
    state.quitType = type;
    state.closeResult = close_result::kNone;
    // The force flag serves one query: it is cleared as it is used, so the next query goes through
    // the checks again.
    if (state.forceQuit != 0) {
        state.forceQuit = 0;
        return true;
    }
    if (!QuitAllowedByGrayout()) {
        state.closeResult = close_result::kGrayedOut;
        return false;
    }
    // Tested before CanIQuit, so that no question about windows or recordings is put while a
    // dialog or the Esc menu holds the application.
    if (IsApplicationModal()) {
        state.closeResult = close_result::kSaveFailed;
        return false;
    }
    const bool agreed = CanIQuit();
    // Back to the asking type, so that a later direct CanIQuit does not repeat this query's save
    // or discard.
    state.quitType = 1;
    return agreed;
}

void QueryLogOff() {
    // Permission is granted first and withdrawn at each of the two refusals below.
    PutOnApplication(u"CanUnload", CMacroArgSpec().SetBool(1));
    if (BoolProcedure(u"IsME_Inited")) {
        CommandLibraryUse library(kMacroApplicationsLibrary);
        CMacroValue answer;
        CallProcedure(u"ME_QueryEndSessionMacApps", &answer);
        // Only this one answer refuses; with another value the log-off goes on to
        // CanIQuitAtLogOff.
        if (kelto::Dereferenced(answer).ToLong() == kEndSessionRefused) {
            library.Keep();
            PutOnApplication(u"CanUnload", CMacroArgSpec().SetBool(0));
            CallProcedure(u"SETXVLQFUNCRESULT", nullptr, CMacroArgSpec().SetLong(kQueryResultRefused));
            return;
        }
    }
    if (!CanIQuitAtLogOff()) {
        PutOnApplication(u"CanUnload", CMacroArgSpec().SetBool(0));
        return;
    }
    // Set before the unload starts, so that the code run by it can already see that this is a
    // log-off.
    CurrentQuitState().logOff = 1;
    UnloadApplication();
}

void OnQueryUnloadAppProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(QueryUnloadApplication(LongArgumentAt(args, 0)) ? 1 : 0);
}

void CanIQuitProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(CanIQuit() ? 1 : 0); }

void CanIQuit2Procedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(CanIQuitAtLogOff() ? 1 : 0);
}

void OnQueryLogOffProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { QueryLogOff(); }

void IsAppModalProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(IsApplicationModal() ? 1 : 0);
}

void EscMenuStateProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(IsEscMenuOpen() ? 1 : 0); }

void IsMeCloseAppProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(MacroApplicationsLetQuit(LongArgumentAt(args, 0)) ? 1 : 0);
}

// The second argument of InformActivate carries the new state, 1 here and 0 on deactivation. The
// flag set afterwards is what GETAPLACTIVATE answers from.
void EventAplActivateProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    CallOnGlobal(u"KeltoStatus", u"InformActivate", nullptr, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(1));
    CurrentQuitState().applicationActive = 1;
}

void EventAplDeactivateProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    CallOnGlobal(u"KeltoStatus", u"InformActivate", nullptr, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(0));
    CurrentQuitState().applicationActive = 0;
}

}  // namespace klib
