#pragma once
// The print-merge parts of the field dialogs: the merge data file chosen through "差込FILE", the
// file name and its item names entered in a dialog's static and list, the placement lists of the
// merge dialogs, and the query that opens the system registry dialog.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GETPRINTMERGEFILENAME, ENTRYPRINTMERGEFIELD(static, list, selection),
// ENTRYKINDOFPOSITIONING(dialog, n, selection n, selection n + 1), OPENSYSTEMREGISTRYDIALOG.
void GetPrintMergeFileNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EntryPrintMergeFieldProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EntryKindOfPositioningProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenSystemRegistryDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
