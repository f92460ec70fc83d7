#pragma once
// The help-id stack: the help context of each running command, ten deep, and the last id set.
// SETHELPID pushes (a tenth level reports the overflow through "DebugMsgBox" and stays at the
// ninth), RESETHELPID pops, GETHELPID("NEW") reads the top and GETHELPID(other) the last id set,
// CLEARHELPID empties the stack. While a window is being left in a pointing mode (the deactivation
// hold) pushes and pops do nothing. A command may stop the return to normal input from emptying
// the stack (STOPCLEARHELPID(1)) while it runs.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void SetHelpId(int32_t id);
void ResetHelpId();
int32_t GetHelpId(std::u16string_view which);
// Depth 0 with an empty bottom entry; the other entries and the last id stay.
void ClearHelpId();
void StopClearHelpId(int32_t flag);
// The flag StopClearHelpId stored; 0 as loaded.
int32_t StopClearHelpIdFlag();
// Back to the values as loaded; the library object does it when it goes.
void ClearHelpIdStack();

void SetHelpIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ResetHelpIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetHelpIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ClearHelpIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void StopClearHelpIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
