#pragma once
// Running a command by name: the library's one road to the host's commands. KeltoStatus
// converts the name to the internal command name and tells whether the command may run now; the
// host's CommandSet runs it. Also the keys that the host's key table assigns to commands, macros
// and procedures, and the ESC menu with its user setting.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"

namespace kelto {
class CDispatchPart;
}

namespace klib {

// Kinds of command names that KeltoStatus understands.
namespace command_name_kind {
inline constexpr int32_t kWritten = 1;   // as written in a key table, a command line or a macro
inline constexpr int32_t kInternal = 2;  // the internal command name
inline constexpr int32_t kId = 3;        // the numeric command identifier
inline constexpr int32_t kMenuTag = 10;  // a menu's tag
}  // namespace command_name_kind

// The macro-execution command: whether a macro may run.
inline constexpr int32_t kMacroExecutionCommand = 649;

// KeltoStatus.GetGrayoutStatus of a command by its internal name, or by its identifier: 1
// enabled, 2 no opinion, anything else greyed. A missing member raises.
int32_t GrayoutStatusOfName(kelto::CDispatchPart& status, const kelto::CMacroString& command);
int32_t GrayoutStatusOfId(kelto::CDispatchPart& status, int32_t id);

// Type kWritten converts the name first, kInternal takes it as it is, any other type does
// nothing. An enabled command runs through the application's CommandSet.Run; a greyed one only
// sounds the message beep. The host's errors pass on.
void CommandSetRun(const kelto::CMacroString& name, int32_t type);
// COMMANDSETRUN(name, type).
void CommandSetRunProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// COMMANDSETRUNBYCID(id): the name KeltoStatus.GetName(id, 2) gives, run with type 2; nothing
// without a KeltoStatus.
void CommandSetRunByIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// Kinds of a key assignment (the object Keys.GetKey answers, with its `Script` and `Kind`).
namespace key_assignment_kind {
inline constexpr int32_t kMacroScript = 1;  // a macro script, run when macros may run
inline constexpr int32_t kCommand = 10;     // a command name as written in a key table
inline constexpr int32_t kProcedure = 20;   // a named procedure, run with the work place's queue held
}  // namespace key_assignment_kind

// Runs a key's assignment: 1 for the kinds above, whatever the command then did; 0 for another
// kind, for no assignment and while the key table is forbidden. Afterwards the repeat command kept
// before the key ran is stored again, unless the key ran the repeat command or the ESC menu. The
// work place's queue mode is put back to 0 also when the procedure fails; other errors pass on.
int32_t KeyAssingCommandExecute(kelto::CDispatchPart* assignment);
// KEYASSINGCOMMANDEXECUTE(assignment?) -> bool: whether the assignment ran.
void KeyAssingCommandExecuteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// A key the document control did not handle: the key table is loaded when needed, the macro
// recording key (221 with shift state 3) asks about the recording or starts one, any other key
// runs its assignment and, when one ran, the key event (when given) is disposed of so that the
// host does not handle the key again.
void HandleAssignedKey(int32_t keyCode, int32_t shiftState, kelto::CDispatchPart* keyEvent);

// OPENESCMENU(): opens KeltoStatus's ESC menu, unless the setting is off or a macro runs, with
// the status-bar information (and the function-key row when it was shown) hidden while it is
// open; they are shown again afterwards only while a document window is open. The operation
// it opens is ended also when the host fails.
void OpenEscMenu(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// MESSAGEBEEP(): the default message beep.
void MessageBeepProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// GETDISPLAYESCMENU() -> long: the setting "DisplayESCMenu" under "\General\Operation"; 0 when
// it is absent.
int32_t DisplayEscMenuSetting();
void GetDisplayEscMenu(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
