#pragma once
// The error messages of the commands: a code above 0xFFFF is a message code and is shown (button
// set 100); a smaller code shows nothing.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The answer of the message shown, 0 when nothing is shown.
int32_t ErrorMsgBoxEx(int32_t code, const kelto::CMacroValue* placeholders);
// The active window's LastError shown; the answer, 0 when there is no error.
int32_t ShowLastWindowError();

// ERRORMSGBOXEX(code, placeholders?), ERRORMSGBOXEXCEPTION(): the window's LastError shown.
void ErrorMsgBoxExProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ErrorMsgBoxExceptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
