#include "common/runtime/macro_error.h"

namespace kelto {
namespace {

// Runtime state of the one thread that calls the library.
MacroArgPosition currentPosition;
MacroError currentError;

}  // namespace

MacroArgPosition GetCurrentArgPosition() { return currentPosition; }

void SetCurrentArgPosition(MacroArgPosition position) { currentPosition = position; }

void RaiseMacroError(MacroErrorCode code) {
    currentError = MacroError{code, currentPosition.second};
    throw CMacroException(currentError);
}

const MacroError& CurrentMacroError() { return currentError; }

void ResetMacroError() { currentError = MacroError{}; }

}  // namespace kelto
