#pragma once
// The host's key table as the commands switch it: the key mode (Keys.Mode), the procedure the
// mode's confirming key runs, and the window selection of Ctrl+F2.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Loads the key table when start-up has not, switches Keys.Mode (modes 1, 528 and 614 become
// mode + 1000 under key assignment 2) and shows the function-key row with fresh captions; the
// previous mode.
int32_t SetKeyTableAssign(int32_t mode);
// Remembers the procedure for the confirming key, then SetKeyTableAssign.
int32_t SetKeyTableAssignEx(int32_t mode, std::u16string_view procedure);

// Ctrl+F2: unless the current window is modal, the window selection of the host's windows with
// the function-key row hidden around it, then the key table's mode applied again (which shows
// the row for the window chosen).
void ExecuteCtrlF2();

// SETKEYTABLEASSIGN(mode), SETKEYTABLEASSIGNEX(mode, procedure), FUNCTIONNAMECALL(),
// EXECUTE_CTRLF2().
void SetKeyTableAssignProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetKeyTableAssignExProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FunctionNameCallProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExecuteCtrlF2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
