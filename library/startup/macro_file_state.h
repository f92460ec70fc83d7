#pragma once
// Whether the user's macro file failed its check at start-up: while it did, the library's unload
// does not save the system macro over it.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

bool MacroFileLoadFailed();
// Back to the value of a library just loaded.
void ClearMacroFileLoadFailed();

// SETMACROFILELOADFAILED(): marks the macro file as failed to load.
void SetMacroFileLoadFailedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
