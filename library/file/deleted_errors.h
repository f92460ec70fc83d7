#pragma once
// Steps whose host errors are deleted: a failure there is reported to the runtime's error context
// (and cleared) and the caller goes on. Work not built yet is never swallowed: its
// not-implemented error passes on.

#include "common/runtime/macro_error.h"

namespace klib {

// Runs the step; false when it ended with a deleted error.
template <class Step>
bool RunDeletingErrors(Step step) {
    try {
        step();
        return true;
    } catch (const kelto::CMacroException& error) {
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        return false;
    }
}

}  // namespace klib
