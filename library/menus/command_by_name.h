#pragma once
// Running a command by name: the library's one road to the host's commands. KeltoStatus
// converts the name to the internal command name and tells whether the command may run now; the
// host's CommandSet runs it. Also the user setting of the ESC menu.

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

// MESSAGEBEEP(): the default message beep.
void MessageBeepProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// GETDISPLAYESCMENU() -> long: the setting "DisplayESCMenu" under "\General\Operation"; 0 when
// it is absent.
void GetDisplayEscMenu(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
