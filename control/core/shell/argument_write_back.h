#pragma once
// The out-arguments of automation methods: a caller that passes a variable by
// reference receives a value in it.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace vlk {

// Moves value into the variable that argument index refers to (its old value released); an
// argument passed by value, or missing, takes nothing and value stays.
void WriteBackArgument(kelto::CMacroArgs& args, uint32_t index, kelto::CMacroValue& value);

}  // namespace vlk
