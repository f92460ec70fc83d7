#pragma once
// File checks that the chart dialogs rely on: whether a document is protected, and the file
// selection dialog opened on behalf of a calling dialog.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// ISPROTECTEDFILE(path) -> bool: the quiet document check answers neither 0 nor 1.
void IsProtectedFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GPH_OPENDIALOGZUKEI(dialog), GPH_OPENDIALOGUSER(dialog): the file dialog "FileS01" opened with
// the calling dialog as its parent (none when the value holds no object).
void OpenChartFileDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
