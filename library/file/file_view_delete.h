#pragma once
// The deletion of the files selected in a file dialog's file view (FILERDELETEFILE), after the
// user confirms it.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// FILERDELETEFILE(file view): the view's selected files (or the one named by a single-file
// view, or what its history and URL parents delete themselves) deleted through the view's
// `Files` once the user agrees; the view gets the focus back in every case.
void FilerDeleteFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
