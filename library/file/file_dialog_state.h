#pragma once
// What the host's file dialogs keep in the library between their calls: the current dialog
// (FILERSETCURRENTDLG, FILERGETCURRENTDLG), the parent document object (FILERSETPARENTDOBJECT,
// FILERGETPARENTDOBJECT) and the dialog's menu-bar flag (SETFDLGMBARFLAG, GETFDLGMBARFLAG).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The setters let the object held so far go and hold the value (a reference followed) when it
// is an object; any other value leaves nothing held.
void FilerSetCurrentDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The held dialog with a reference of the caller's own; Nothing when none is held.
void FilerGetCurrentDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerSetParentDocumentObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The held object, or an empty value when none is held.
void FilerGetParentDocumentObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetFileDialogMenuBarFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetFileDialogMenuBarFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DIZEZ_CDLGEXECUTECSTMDIALOGSCRIPT(long, any) and FILEREXECUTEMENUSCRIPT(long): the dialogs
// call them at points where the library has nothing to do.
void FileDialogScriptPointProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// Lets the current dialog and the parent document object go (the library unloading).
void ReleaseCurrentDialog();

}  // namespace klib
