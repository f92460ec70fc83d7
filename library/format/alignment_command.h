#pragma once
// The alignment of every marked paragraph range set to one value.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Marked ranges that refuse the alignment stop the command with the first refusal shown;
// without marked ranges they are asked for, from the unit chosen last (3 at first). Recorded as
// 680, 678 or 682 for the alignments 0, 1 and 2, as 0 for any other, without arguments.
void AlignParagraphs(std::u16string_view commandName, int32_t alignment);

// YOSEALL(name, alignment).
void YoseAllProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
