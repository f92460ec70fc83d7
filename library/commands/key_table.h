#pragma once
// The host's key table as the commands switch it: the key mode (Keys.Mode), the procedure the
// mode's confirming key runs, and the captions of a function key as the status bar's row shows
// them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Loads the key table when start-up has not, switches Keys.Mode (modes 1, 528 and 614 become
// mode + 1000 under key assignment 2) and shows the function-key row with fresh captions; the
// previous mode.
int32_t SetKeyTableAssign(int32_t mode);
// Remembers the procedure for the confirming key, then SetKeyTableAssign.
int32_t SetKeyTableAssignEx(int32_t mode, std::u16string_view procedure);
// Plain, Shift, Ctrl and Shift+Ctrl captions of the function key.
std::vector<std::u16string> GetFunctionKeyCaptions(int32_t key);

// SETKEYTABLEASSIGN(mode), SETKEYTABLEASSIGNEX(mode, procedure), FUNCTIONNAMECALL(),
// GETFUNCTIONKEYCAPTIONS(key): {1: plain, 2: Shift, 3: Ctrl, 4: Shift+Ctrl}.
void SetKeyTableAssignProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetKeyTableAssignExProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FunctionNameCallProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetFunctionKeyCaptionsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
