#pragma once
// The automatic load of the backups that a run left behind (the host's backup directory): at
// start-up the user is asked once, then each backup is opened in a window of its own and marked
// in its caption; declined, every backup is deleted.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// KELTOAUTOLOADBACKUPFILE() -> long: the number of backups it tried to load; 0 at once for an
// edit-tool start or a start that only prints.
void KeltoAutoLoadBackupFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
