#pragma once
// The application's operation set-up at start-up: the key assignment and the function-key
// display from the operation settings, the main window placed from the saved state or the
// command line, the wait cursor held until start-up ends, the full-screen display; with the
// key-assignment setting it applies.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// INITAPPOPERATION(): host errors are reported and end the set-up; the notice that the
// application is ready is sent in every case. Work not built yet passes on after the notice.
void InitAppOperation();
// Stores the key assignment and hands it to every open window and to KeltoStatus; an error while
// walking the windows is reported and ends the walk.
void SetKeyAssignment(int32_t value);

// INITAPPOPERATION(), SETKEYASSIGNMENT(value).
void InitAppOperationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetKeyAssignmentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// INITAPPPROP(): the function mode set to 1, plain input.
void InitAppPropProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
