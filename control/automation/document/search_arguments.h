#pragma once
// Arguments of the search members that IDocument and IRange read alike.

#include <cstdint>
#include <string>

#include "common/macro_args.h"

namespace vlk {

// The argument at the index as text (empty when absent).
std::u16string SearchTextArgument(const kelto::CMacroArgs& args, uint32_t index);

// A style search's detail at the index: absent or Empty, any value (-1) for the style codes 5
// to 8; otherwise the argument as a long.
int32_t StyleDetailArgument(const kelto::CMacroArgs& args, uint32_t index, int32_t style);

}  // namespace vlk
