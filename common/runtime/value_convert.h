#pragma once
// The runtime's conversions of values by type code. A value that stands for another (a
// reference, an object with a default member) is converted as what it stands for. Values that
// cannot be converted raise the type-mismatch error, numbers out of range the overflow error.

#include <cstdint>
#include <string>

#include "common/macro_value.h"

namespace kelto::runtime {

int32_t ConvertToLong(const CMacroValue& value);
double ConvertToDouble(const CMacroValue& value);
bool ConvertToBool(const CMacroValue& value);
std::u16string ConvertToText(const CMacroValue& value);
// The two words of a code-12 or code-13 value (`typeCode`); the empty value gives zeros.
MacroWordPair ConvertToWordPair(const CMacroValue& value, uint32_t typeCode);
// The object a value stands for, with a reference for the caller; `kinds` are the tag bits that
// mark a value holding an interface pointer itself.
plat::IUnknown* ConvertToObject(const CMacroValue& value, uint32_t kinds);

}  // namespace kelto::runtime
