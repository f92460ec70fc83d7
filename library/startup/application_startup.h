#pragma once
// The application's start-up procedures around the command line: INITIALIZEPARB (the host
// objects' macros, settings, status line, menus, window placement) and KELTOINITCOMPLETE.
// Steps whose work is not built yet are run past and reported at the end (startup_steps.h).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void InitializeParb(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void KeltoInitComplete(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
