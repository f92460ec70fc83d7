#pragma once
// The folder the file dialogs start in: the fixed folder of the file options when "FixedFolder"
// is on, else the folder last used in the dialogs (element (2, 1) of the dialog data
// "File共通"), else the user's document folder ("DocumentMyhome"). Kept for the library's life.

#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// True when the file option "FixedFolder" is on; `folder` then receives "FixedFolderName".
bool GetFixedFolder(std::u16string& folder);
// Forgets the kept folder (the library object's end).
void ClearAplDefaultFilePath();

// KELTO_REFRESHAPLDEFAULTFILEPATH(), KELTO_GETAPLDEFAULTFILEPATH() -> string,
// KELTO_SETAPLDEFAULTFILEPATH(folder).
void RefreshAplDefaultFilePathProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetAplDefaultFilePathProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetAplDefaultFilePathProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
