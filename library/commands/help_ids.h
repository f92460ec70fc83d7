#pragma once
// The help-id stack: the help context of each running command, ten deep, and the last id set.
// SETHELPID pushes (a tenth level reports the overflow through "DebugMsgBox" and stays at the
// ninth), RESETHELPID pops, GETHELPID("NEW") reads the top and GETHELPID(other) the last id set.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void SetHelpId(int32_t id);
void ResetHelpId();
int32_t GetHelpId(std::u16string_view which);
// Back to the values as loaded; the library object does it when it goes.
void ClearHelpIdStack();

void SetHelpIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ResetHelpIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetHelpIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
