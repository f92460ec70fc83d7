#pragma once
// What the library keeps for the host's dialogs between calls: the two strings the next open
// dialog starts from (FILERSETLOADDIALOGOPTION, FILERRESETLOADDIALOGOPTION), one object a
// dialog needs again later (KELTO_SETDIALOGOBJECT, KELTO_GETDIALOGOBJECT) and one for the
// page-style dialogs (INITVSTYLEDIALOG, GETVSTYLEDIALOGITEM).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// FILERSETLOADDIALOGOPTION(string, string): a new record in place of the one held.
void FilerSetLoadDialogOptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILERRESETLOADDIALOGOPTION(): no record held.
void FilerResetLoadDialogOptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILERGETLOADDIALOGOPTION(text by reference, text by reference): with a record held, its two
// strings into the arguments and true; else false, the arguments left alone.
void FilerGetLoadDialogOptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// KELTO_SETDIALOGOBJECT(value): the object held so far is let go; an object (a reference
// followed) is held in its place, any other value leaves none.
void SetDialogObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTO_GETDIALOGOBJECT(): the held object with a reference of its own, or Nothing.
void GetDialogObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// INITVSTYLEDIALOG(value): as KELTO_SETDIALOGOBJECT, for the page-style dialogs' object.
void InitVStyleDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETVSTYLEDIALOGITEM(): that object with a reference of its own; the result stays empty when
// none is held.
void GetVStyleDialogItemProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// Lets the held objects go (the library unloading).
void ReleaseDialogObject();

}  // namespace klib
