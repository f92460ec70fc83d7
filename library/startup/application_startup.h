#pragma once
// The application's start-up procedures around the command line: INITIALIZEPARB (the host
// objects' macros, settings, status line, menus, window placement) and ENFORCEINITIALVERDA.
// Steps whose work is not built yet are run past and reported at the end (startup_steps.h).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void InitializeParb(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ENFORCEINITIALVERDA: the late start-up (the work place dispelled, the system dialogs' macros,
// the toolbox timer and the automatic load of backups when run as the application, the wait
// cursor released, the dialogs' input method on).
void EnforceInitialVerda(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
