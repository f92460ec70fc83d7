#pragma once
// The drives the file dialogs offer: a default drive taken from a path, a snapshot of the drives
// present at that moment, and a walk over the removable ones that starts after the default
// drive. The state lives as long as the library; nothing is saved.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// XVLFILERSETDEFAULTDRIVE(path): the path's drive part (the run-time "SplitPath") becomes the
// default drive, a new walk starts after it, and the drives present are taken afresh.
void XvlFilerSetDefaultDriveProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// XVLFILERGETDEFAULTDRIVE(): the default drive ("C:"), empty before the first one is set.
void XvlFilerGetDefaultDriveProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// XVLFILERNEXTREMOVABLEDRIVE(): the next removable drive of the snapshot ("A:"), the drive found
// last time again while it stays removable; the empty value when there is none.
void XvlFilerNextRemovableDriveProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// XVLFILERGETALLCONNECTDRIVE(): one row {1: name, 2: type} from 1 on per drive of the snapshot
// whose type (FILERISREMOVABLEDISK2) is 1, 2 or 5; empty without such drives or a snapshot.
void XvlFilerGetAllConnectDriveProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
