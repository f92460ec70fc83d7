/*
 * Answers a help viewer's request to run a command. A request is turned away while a command is
 * pending or the application is modal; otherwise the parameters are fetched from the help-command
 * library into the shared HelpCommandState and handed to one of two registered start functions.
 * The pending command id in that state is what blocks a second request, and the viewer is notified
 * around the work. SetHelpCommandStarts must have supplied both functions before a waiting command
 * can start.
 */
#include "library/startup/help_command_requests.h"

#include <span>

#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/messages/message_box_state.h"
#include "library/startup/help_commands.h"
#include "library/startup/required_calls.h"
#include "platform/modules/module_table.h"
#include "platform/util/byte_order.h"
#include "platform/util/message_beep.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr uint32_t kCommandMessage = 0x111;
constexpr const char* kHelpCommandLibrary = "VLHLPCMD.DLL";
constexpr const char* kParameterExport = "GetHelpCommandParam";
constexpr size_t kFlagsOffset = 4;

HelpCommandStarts& Starts() {
    static HelpCommandStarts starts;
    return starts;
}

// The handle is tested first because the viewer may have closed in the meantime. SendMessage
// returns only after the window has handled the notice, so the notices arrive in the order of the
// calls.
void Notify(intptr_t viewer, int32_t id) {
    const auto window = static_cast<plat::win::WindowHandle>(viewer);
    if (plat::win::IsWindow(window)) {
        static_cast<void>(plat::win::SendMessage(window, kCommandMessage, static_cast<uintptr_t>(id), 0));
    }
}

// The message with the refusal flag up while it shows; a beep under another coded message.
void ShowRefusal(int32_t code) {
    if (IsMessageDialogUp()) {
        plat::MessageBeep();
        return;
    }
    // The flag has to drop on both ways out, normal and by exception, since OnHelpCommand reads it
    // to decide whether the viewer gets its finished notice.
    HelpCommandState& state = TheHelpCommandState();
    state.refusalShowing = true;
    try {
        CallProcedure(u"ErrorMsgBoxEx", nullptr, CMacroArgSpec().SetLong(code), CMacroArgSpec());
    } catch (...) {
        state.refusalShowing = false;
        throw;
    }
    state.refusalShowing = false;
}

// True when the help-command library has a command waiting; the buffer then holds it.
bool FetchWaitingCommand(HelpCommandState& state) {
    plat::ModuleTable& modules = plat::TheModuleTable();
    const plat::ModuleTable::Handle library = modules.Load(kHelpCommandLibrary);
    if (!library) return false;
    bool waiting = false;
    if (const plat::ModuleEntry* entry = modules.GetEntry(library, kParameterExport)) {
        const plat::ModuleWord buffer = reinterpret_cast<plat::ModuleWord>(state.parameters.data());
        waiting = entry->Call(std::span<const plat::ModuleWord>(&buffer, 1)).value_or(0) != 0;
    }
    // The library is loaded for this one call and freed again; the parameters outlive it because
    // they were written into the state's own buffer.
    static_cast<void>(modules.Free(library));
    return waiting;
}

bool IsApplicationModal() {
    CMacroValue modal;
    CallProcedure(u"ISAPPMODAL", &modal);
    return kelto::Dereferenced(modal).ToBool();
}

void StartWaitingCommand(HelpCommandState& state, intptr_t viewer) {
    const HelpCommandStarts& starts = Starts();
    // Checked before the state changes, so raising here leaves no command pending.
    if (!starts.plain || !starts.withSelection) RaiseNotBuilt();
    state.pendingCommandId = plat::LoadLittle<int32_t>(state.parameters.data());
    state.pendingNeed = plat::LoadLittle<int32_t>(state.parameters.data() + kFlagsOffset);
    state.operationCursor = 0;
    // Only the low byte selects the start: flags of 0x107 give kind 7, while 0x100 gives 0 and
    // takes the plain start.
    const int32_t kind = state.pendingNeed & 0xFF;
    if (kind != 0) {
        state.helpWindow = static_cast<uint32_t>(viewer);
        starts.withSelection(state.pendingCommandId, kind);
        return;
    }
    // The id stays set while the plain start runs, so a request arriving during it is refused; it
    // is cleared once the start returns.
    starts.plain(state.pendingCommandId);
    state.pendingCommandId = 0;
    state.helpWindow = 0;
}

}  // namespace

void SetHelpCommandStarts(HelpCommandStarts starts) { Starts() = starts; }

void RefuseHelpCommand() {
    if (const auto application = GetApplication()) {
        CMacroValue handle;
        RequireMemberFound(GetPropertyByName(*application, u"hWnd", handle));
        const auto window = static_cast<plat::win::WindowHandle>(kelto::Dereferenced(handle).ToLong());
        if (plat::win::IsWindow(window)) {
            // The application is activated and given the focus before the message, so that the
            // refusal does not open behind the help viewer. The value -1 is the automation form of
            // true.
            RequireMemberFound(PutPropertyByName(*application, u"Active", CMacroArgSpec().SetBool(-1)));
            static_cast<void>(plat::win::SetFocus(window));
        }
    }
    ShowRefusal(kHelpCommandRefused);
}

void ReportHelpCommandUnavailable() { ShowRefusal(kHelpCommandUnavailable); }

void OnHelpCommand(int32_t, intptr_t viewer) {
    HelpCommandState& state = TheHelpCommandState();
    if (!state.commander) return;
    if (state.pendingCommandId != 0) {
        RefuseHelpCommand();
        return;
    }
    Notify(viewer, kHelpRequestReceived);
    if (IsApplicationModal()) {
        RefuseHelpCommand();
        // If the flag is still up, this request came in while an earlier refusal's message was
        // open and only beeped; the finished notice is then left to the request that opened the
        // message.
        if (!state.refusalShowing) Notify(viewer, kHelpRequestFinished);
        return;
    }
    const auto application = GetApplication();
    if (application) RequireMemberFound(PutPropertyByName(*application, u"Active", CMacroArgSpec().SetBool(-1)));
    if (FetchWaitingCommand(state)) StartWaitingCommand(state, viewer);
    Notify(viewer, kHelpRequestFinished);
}

}  // namespace klib
