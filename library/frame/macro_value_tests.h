#pragma once
// Tests on argument values before a procedure converts them: whether an object has a default
// value, whether a value is numeric or a string (an object without a default value is neither),
// and the copy of an array argument (or of the array a reference names) into a fresh array.

#include "common/macro_value.h"

namespace klib {

// Works on a copy: the value is not changed. An object whose member table has no default member
// answers false; any other value is resolved to its default value (the runtime's no-default
// error passes on) and answers true.
bool HasDefaultMember(const kelto::CMacroValue& value);
// False for an object without a default value; else true for the numeric kinds (byte to code 9).
bool IsNumericValue(const kelto::CMacroValue& value);
// False for an object without a default value; else true for a string.
bool IsStringValue(const kelto::CMacroValue& value);
// True, with `target` a new array copied from it, when the value (or the value it references) is
// an array; true with `target` unchanged for a reference to anything else; false (target
// unchanged) for any other value or when the copy fails.
bool CopyToArray(const kelto::CMacroValue& value, kelto::CMacroValue& target);

}  // namespace klib
