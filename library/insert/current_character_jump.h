#pragma once
// The jump from the numbering, numbering reference, page reference or footnote at the cursor to its
// partner; a beep when the cursor is on none of them.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// JUMPCFRAME(command name, unused).
void JumpCFrameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
