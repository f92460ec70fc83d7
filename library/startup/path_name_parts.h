#pragma once
// The named procedures that macros use to take a path apart through the shared document
// utility's SplitPath (GETVLDOCUTILITY), and to ask whether a file exists.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// DIZEZ_FILGETFILENAME(path) -> the "FILE" part; DIZEZ_FILGETPATHNAME(path) -> the "DRIVE" part
// followed by the "DIRECTORY" part; each empty when SplitPath answers no array.
void FilGetFileNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilGetPathNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DIZEZ_FILEXISTFILE(path) -> bool: the file test FILEREXISTASFILE answers.
void FilExistFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
