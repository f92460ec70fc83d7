#pragma once
// The host's key table as the commands switch it: the key mode (Keys.Mode) and the procedure the
// mode's confirming key runs.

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

// SETKEYTABLEASSIGN(mode), SETKEYTABLEASSIGNEX(mode, procedure), FUNCTIONNAMECALL().
void SetKeyTableAssignProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetKeyTableAssignExProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FunctionNameCallProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
