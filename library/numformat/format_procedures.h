#pragma once
// The named procedures of the number-format codec.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// TVL_FORMATARRAYTOSTRING(format array): the format string; the caller's array is not changed.
void FormatArrayToStringProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TVL_FORMATSTRINGTOARRAY(format string): a new display-format array, or the empty value for a
// string of no known kind.
void FormatStringToArrayProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
