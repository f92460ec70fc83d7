#pragma once
// Whether a macro is running, as the library's own KELTO_IsMacroExecute reports it.

namespace klib {

// True while a macro runs: guidance and menus then stay quiet.
bool MacroExecuting();

}  // namespace klib
