#pragma once
// Loading the key table once per run: the user's key-table file (the "\General\File" setting
// "Key") through KeltoStatus.LoadKeyTableFile; when it is missing or damaged, the edition's
// default table, saved under the user's name or else as the edition's standard file in the
// user's home folder. A table that cannot be had tells the user and quits the application.

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Does nothing while loading is forbidden, while a load runs, or once a load has been tried.
void LoadKeyTableFile();
// Forgets that a load was tried (tests).
void ResetKeyTableLoad();

// The user's key-table file name; empty when none is recorded.
std::u16string KeyTableFileName();
void StoreKeyTableFileName(const std::u16string& fileName);

// LOADKEYTABLEFILE(); GETKEYFILENAME() and GETKEYTABLEFILENAME() -> string;
// SETKEYFILENAME(file) and SETKEYTABLEFILENAME(file).
void LoadKeyTableFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// INITSL2(): the key table switched to mode 1 once start-up has loaded it.
void InitSl2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetKeyFileNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetKeyFileNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
