#pragma once
// The status line at the bottom of the main window: its gadgets (the guidance, mode, key and
// character-information slots that other commands write into) and the two rows of function-key
// buttons, made once at start-up through the host's "StatusBar".

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// INITSL(): the gadgets in their order, the function-key rows, then the height of one status
// row recorded for the function-key display. A missing host member raises member-not-found.
void InitStatusLine();
void InitStatusLineProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
