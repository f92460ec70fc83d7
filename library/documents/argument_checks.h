#pragma once
// The argument checks that the document and window objects' macros make: GETKELTOCLOSEPARAM and
// CHECKMAXARGNUM.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// A close's save option: 1 to 3. More than one argument raises the runtime's wrong-argument-count
// error, an option outside 1-3 its invalid-call error.
int32_t CloseSaveOption(int32_t argumentCount, int32_t option);
// Raises the runtime's wrong-argument-count error when the count is above the maximum.
void CheckArgumentCount(int32_t argumentCount, int32_t maximum);

// GETKELTOCLOSEPARAM(argument count, save option) -> the option; CHECKMAXARGNUM(argument count,
// maximum).
void GetKeltoCloseParamProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CheckMaxArgNumProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
