#pragma once
// The procedures of the library's own frame: the host edition, raising a library error, and
// the procedures that accept a call and do nothing. Each takes the argument frame, converted
// to its declared types, and answers through the result value only.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GETMYPROCESS(): the host edition (host_edition.h) as a long.
void GetMyProcess(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// RAISEKELTOOBJECTERROR(index): raises library error `index` (library_errors.h).
void RaiseKeltoObjectErrorProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The profiling and dialog procedures kept for callers only: the call is accepted, nothing is
// done and the result is left as it came.
void IgnoreCall(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
