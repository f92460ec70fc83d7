#pragma once
// The arguments of the members that make embedded objects, read as a script passes them: each
// resolved to its value, a missing or empty one read as its type's empty value.

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "control/frames/icon_label.h"

namespace vlk::ole_arguments {

std::u16string StringArgument(const kelto::CMacroArgs& args, uint32_t index);
bool BoolArgument(const kelto::CMacroArgs& args, uint32_t index);
int32_t LongArgument(const kelto::CMacroArgs& args, uint32_t index);
// The icon record of the three arguments from `first` on: file name, index, label; the record
// keeps the index in 16 bits.
CIconLabel IconArguments(const kelto::CMacroArgs& args, uint32_t first);

}  // namespace vlk::ole_arguments
