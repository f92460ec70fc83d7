/*
 * Runs a reader and turns a macro error into an empty result, except not-implemented, which is
 * thrown on to the caller.
 */
#include "library/drawing/figure_reader_errors.h"

#include "common/runtime/macro_error.h"

namespace klib {

void ReadKeepingError(kelto::CMacroValue& result, const std::function<void()>& read) {
    try {
        read();
    } catch (const kelto::CMacroException& error) {
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        result.Clear();
    }
}

}  // namespace klib
