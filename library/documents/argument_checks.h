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
// Argument `index` of a member's frame, a reference followed; null when it was not passed or is
// empty.
const kelto::CMacroValue* GivenArgument(kelto::CMacroArgs& args, uint32_t index);
// The save option of a close member's optional first argument, kept in `storage`: null when it
// was not given, else the option checked as CloseSaveOption does.
const int32_t* SaveOptionArgument(kelto::CMacroArgs& args, int32_t& storage);
// Raises the runtime's wrong-argument-count error when the count is above the maximum.
void CheckArgumentCount(int32_t argumentCount, int32_t maximum);

// GETKELTOCLOSEPARAM(argument count, save option) -> the option; CHECKMAXARGNUM(argument count,
// maximum).
void GetKeltoCloseParamProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CheckMaxArgNumProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
