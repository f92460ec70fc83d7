/*
 * Holds the current argument position and the last raised error, and throws errors that carry a
 * copy of that record. Both raising functions record before they throw, so the error can be read
 * from the runtime as well as from the exception.
 */
#include "common/runtime/macro_error.h"

#include <utility>

#include "common/runtime/macro_error_report.h"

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

void RaiseDescribedMacroError(MacroErrorReport report) {
    currentError = MacroError{static_cast<MacroErrorCode>(report.status), currentPosition.second};
    throw CMacroException(currentError, std::make_shared<const MacroErrorReport>(std::move(report)));
}

const MacroError& CurrentMacroError() { return currentError; }

// An exception already caught keeps its own copy and is not changed.
void ResetMacroError() { currentError = MacroError{}; }

}  // namespace kelto
