#pragma once
// Dialog data: what the host's dialogs remember of the user's last choice. A dialog-data array
// holds at 1 the dialog's name, at 2 the values kept across runs (in the registry of the
// edition's profile, "...\Dialog\" + name, or "\COMMON\INET\" + name for the internet dialogs) and
// at 3 the values kept for this run only. The cache of one entry per dialog name lives with the
// library: entry position 1 the kept values (at first the flag whether the registry holds them),
// position 2 the run-only values.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Which registry keys a dialog's kept values go to.
enum class DialogKeys { kProfile, kInternet };

// Fills `target` (a copy of data, its name at 1) from the cache and, when the entry says so,
// the registry: position 3 the run-only values, position 2 the kept ones. Nothing for a data
// that is not an array or a dialog without an entry.
void LoadDialogData(const kelto::CMacroValue& data, kelto::CMacroValue& target, DialogKeys keys);
// Keeps positions 2 and 3 of `data` in the cache (merged into the dialog's entry through the
// host's "ArraySrcOR") and writes the kept values to the registry; a data that is not an
// array is emptied. A registry write error passes to the caller after the cache is updated.
void SaveDialogData(kelto::CMacroValue& data, DialogKeys keys);
// Empties the cache and releases what it holds (the library object's end).
void ClearDialogDataStore();
// Makes a copy of `table` (dialog name -> entry) the whole content of the cache.
void ReplaceDialogDataStore(const kelto::CMacroValue& table);

// GETDIALOGDATA(data), GETDIALOGDATA_COM(data): a copy of data with the remembered values.
void GetDialogData(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetInternetDialogData(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETDIALOGDATA(data), SETDIALOGDATA_COM(data): the argument (a reference followed) saved.
void SetDialogData(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetInternetDialogData(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DELETEDIALOGDATA(name, index): element `index` of the dialog's cache entry becomes empty.
void DeleteDialogData(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// REPAIRREGKEYDLG(path): the dialog key repaired through the host's system project.
void RepairDialogKeyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
