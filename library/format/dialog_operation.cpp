/*
 * Carries out one pending operation on the top dialog while a command of the shared help state
 * runs. Each call takes the current operation, passes its fields to the commander and pops the
 * dialog; an end operation finishes the command instead.
 */
#include "library/format/dialog_operation.h"

#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/messages/message_box_state.h"
#include "library/startup/help_commands.h"
#include "library/startup/required_calls.h"

namespace klib {

void StartOperateDialog() {
    HelpCommandState& state = TheHelpCommandState();
    // Held for the call: the commander may open and close dialogs of its own meanwhile.
    const plat::ComPtr<kelto::CDispatchPart> dialog(state.TopDialog());
    // These checks come before anything is consumed, so a call made too early leaves the operation
    // in place for a later one.
    if (!dialog || !state.commandRunning || IsMessageDialogUp()) return;
    if (state.pendingCommandId == 0 || !state.commander) return;
    const DialogOperation operation = state.CurrentOperation();
    if (operation.IsEnd()) {
        // Clearing the id makes later calls stop at the check above until a new command is
        // pending.
        state.pendingCommandId = 0;
        state.PopDialog();
        return;
    }
    // Consumed before the commander is called, so a nested call does not find the same operation
    // again; the local copy keeps the text alive for the call.
    state.ConsumeOperation();
    RequireMember(PutPropertyByName(*RequireGlobal(u"Dialogs"), u"CheckHcmdDlg", kelto::CMacroArgSpec().SetBool(0)));
    RequireMember(CallMethodByName(*state.commander, u"HLPCMD_OperateDialog", nullptr,
                                   kelto::CMacroArgSpec().SetObject(dialog.Get()),
                                   kelto::CMacroArgSpec().SetBool(operation.flag ? -1 : 0),
                                   kelto::CMacroArgSpec().SetLong(operation.value),
                                   kelto::CMacroArgSpec().SetWide(operation.text.c_str()),
                                   kelto::CMacroArgSpec().SetLong(operation.first)));
    state.PopDialog();
}

void StartOperateDialogProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { StartOperateDialog(); }

}  // namespace klib
