#pragma once
// Whether a name (a Windows-style, local or relative path) is an existing file, or an existing
// folder.

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

bool FileExistsAsFile(std::u16string_view fileName);
bool FileExistsAsFolder(std::u16string_view fileName);
// FILEREXISTASFILE(file name) -> long: 1 when it is a file, else 0.
void FileExistsAsFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILEREXISTASFOLDER(file name) -> bool: whether it is a folder.
void FileExistsAsFolderProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
