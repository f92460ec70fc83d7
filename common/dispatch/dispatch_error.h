#pragma once
// Errors that the member call raises besides the value conversions' own.

#include "common/runtime/macro_error.h"

namespace kelto::dispatch_error {

// No registered procedure library has a procedure of that name.
inline constexpr MacroErrorCode kProcedureNotFound = static_cast<MacroErrorCode>(35);
// The object has no member with that DISPID, or not the accessor the call asks for.
inline constexpr MacroErrorCode kMemberNotFound = static_cast<MacroErrorCode>(438);
// A required argument was not passed.
inline constexpr MacroErrorCode kArgumentNotOptional = static_cast<MacroErrorCode>(449);
// More arguments than the member takes.
inline constexpr MacroErrorCode kWrongArgumentCount = static_cast<MacroErrorCode>(450);

}  // namespace kelto::dispatch_error
