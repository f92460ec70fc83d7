#include "common/runtime/macro_error.h"

namespace kelto {
namespace macro_error_detail {

// Runtime state of the one thread that calls the library.
MacroArgPosition currentPosition;
MacroError currentError;

}  // namespace macro_error_detail

MacroArgPosition GetCurrentArgPosition() { return macro_error_detail::currentPosition; }

void SetCurrentArgPosition(MacroArgPosition position) { macro_error_detail::currentPosition = position; }

void RaiseMacroError(MacroErrorCode code) {
    macro_error_detail::currentError = MacroError{code, macro_error_detail::currentPosition.second};
    throw CMacroException(macro_error_detail::currentError);
}

const MacroError& CurrentMacroError() { return macro_error_detail::currentError; }

void ResetMacroError() { macro_error_detail::currentError = MacroError{}; }

}  // namespace kelto
