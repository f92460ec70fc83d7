/*
 * Holds one flag, false at first, that the macro procedure raises and ClearMacroFileLoadFailed
 * lowers again.
 */
#include "library/startup/macro_file_state.h"

namespace klib {
namespace {

bool& LoadFailed() {
    static bool failed = false;
    return failed;
}

}  // namespace

bool MacroFileLoadFailed() { return LoadFailed(); }
void ClearMacroFileLoadFailed() { LoadFailed() = false; }

void SetMacroFileLoadFailedProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { LoadFailed() = true; }

}  // namespace klib
