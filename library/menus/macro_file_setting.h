#pragma once
// SETMACROFILENAME(file) -> long: the system macros change to another macro file. A file that
// does not exist yet is made as an empty macro file; the macros of the current file are saved
// when they have changes; the new file must list through the macro library; then the system
// macros load it and its name is stored under "\General\File" "MACRO". Answers 0, or the message
// code of the step that stopped it (the name then stays as it was).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void SetMacroFileNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
