#pragma once
// Files dropped on the program (FILERDROPFILES): opened one after another into windows of
// their own, each but the last checked first; a single file of a kind the program does not
// load, dropped on a document window, is embedded in that window's document.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// FILERDROPFILES(count, files (the host's collection or an array of names), -, -, target
// window). Nothing happens in function mode 9. The
// drop ends at the first file that fails to open, or when the user ends it at a file's message.
void FilerDropFilesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
