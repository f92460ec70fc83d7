#pragma once
// The dialogs of the file-find tool, a macro project of its own ("VLFFIND", "vlffind.mpj" in the
// "Vllib32" folder) that is opened on demand: opened and prepared (its dialog library loaded,
// its message table added, its help file made current, an operation begun), then the dialog made
// in the host's Dialogs; CLOSEQFINDPROJFILE2 undoes the preparation.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// QFINDOPENDIALOG2(name): the dialog, the project opened first when it is not; empty when it
// cannot be opened.
void QFindOpenDialog2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// QFINDOPENDIALOG3(name, mode flag?): the same with the style 12 (flag 0) or 4; a project opened
// now puts the dialog where the user last had it ("GetRegDialogPos"), pulled back onto the
// screen.
void QFindOpenDialog3Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CLOSEQFINDPROJFILE2(): the operation ended, the previous help file back, the project this
// library opened closed.
void CloseQFindProjFile2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
