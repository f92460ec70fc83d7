#pragma once
// The application's variables set at start-up: the dialog-data cache seeded with one entry for
// every dialog the application knows, and the first settings keys of the profile read once.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The seed of the dialog-data cache: dialog name -> entry (1: whether the registry keeps the
// dialog's values; 2, for some dialogs: the values they start the run with).
void BuildDialogDataSeed(kelto::CMacroValue& table);

// INITAPPVARIABLE(): the cache becomes the seed, then the file history, file options, general
// file settings and edit set-up keys are read whole.
void InitAppVariableProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
