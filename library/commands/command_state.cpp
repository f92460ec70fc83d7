/*
 * Keeps the commands' shared state in one process-wide object and offers it to C++ callers and to
 * macros through thin procedures. The query result is the exception: its procedures pass through
 * to the message box state, so ClearCommandState does not reset it. Operations are counted by
 * paired begin and end calls, and the repeat command is copied in and copied out as an array.
 */
#include "library/commands/command_state.h"

#include <cstdint>

#include "common/runtime/macro_array.h"
#include "library/commands/host_calls.h"
#include "library/commands/range_units.h"
#include "library/messages/message_box_state.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kDocumentLockedGrayout = 131;

struct CommandState {
    CMacroValue repeatCommand;
    int32_t operationCount = 0;
    int32_t commandId = 0;
};
CommandState g_commandState;

}  // namespace

void StoreRepeatCommand(const CMacroValue& command) {
    // Outside a repeatable mode the earlier command stays kept.
    if (!IsRepeatableFunctionMode()) return;
    const CMacroValue& resolved = kelto::Dereferenced(command);
    g_commandState.repeatCommand.Clear();
    // The new array is made before the type is checked, so a value that is not an array replaces
    // the earlier command with an empty array.
    g_commandState.repeatCommand.MakeArray();
    if (resolved.GetType() == kelto::macro_type::kArray && resolved.GetArray()) {
        g_commandState.repeatCommand.GetArray()->CopyFrom(*resolved.GetArray());
    }
}

void KeltoBeginOperation() {
    // The count wraps to 0 rather than going negative.
    g_commandState.operationCount = g_commandState.operationCount == INT32_MAX ? 0 : g_commandState.operationCount + 1;
}

// An end without a matching begin is ignored at 0, so the count does not go negative and a later
// begin still gives 1.
void KeltoEndOperation() {
    if (g_commandState.operationCount > 0) --g_commandState.operationCount;
}

// The modal flag and the grayout change together, so a caller that forbids changes must call again
// with false to undo both.
void ForbidChangeDocument(bool forbid) {
    PutOnGlobal(u"Window", u"Modal", CMacroArgSpec().SetBool(forbid ? 1 : 0));
    if (forbid) {
        SetGrayout(kDocumentLockedGrayout);
    } else {
        ResetGrayout(kDocumentLockedGrayout);
    }
}

void SetCommandId(int32_t id) { g_commandState.commandId = id; }
int32_t GetCommandId() { return g_commandState.commandId; }

void ClearCommandState() {
    g_commandState.repeatCommand.Clear();
    g_commandState.operationCount = 0;
    g_commandState.commandId = 0;
}

void StoreRepeatCommandProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { StoreRepeatCommand(*args.GetItem(0)); }

void GetRepeatCommandProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.MakeArray();
    // Before the first store and after ClearCommandState the kept value is no array; the result is
    // then the empty array made above, so macros can index it without a type check.
    const CMacroValue& kept = g_commandState.repeatCommand;
    if (kept.GetType() == kelto::macro_type::kArray && kept.GetArray()) result.GetArray()->CopyFrom(*kept.GetArray());
}

void SetQueryResultProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { SetQueryResultValue(*args.GetItem(0)); }

void GetQueryResultProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Copy(QueryResult()); }

void KeltoBeginOperationProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { KeltoBeginOperation(); }
void KeltoEndOperationProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { KeltoEndOperation(); }
void GetOperationCountProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(g_commandState.operationCount);
}

void SetCommandIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { SetCommandId(LongArgumentAt(args, 0)); }
void GetCommandIdProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(GetCommandId()); }

void ForbidChangeDocumentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ForbidChangeDocument(kelto::Dereferenced(*args.GetItem(0)).ToBool());
}

}  // namespace klib
