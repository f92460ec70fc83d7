#pragma once
// KELTO_GETPOPUPMENU(kind) -> object: for kind 1 the pop-up menu bar of the macro edit dialog,
// "DlgMacroEdit" in the host's `MenuBars`, built the first time it is asked for (undo; cut,
// copy, paste, delete; select all; help, each item reading its macros from the system project's
// element "Popm"; without that element nothing is built and the member-not-found error passes)
// and kept there; any other kind: nothing.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void GetPopupMenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
