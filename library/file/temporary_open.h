#pragma once
// A temporary file that another component hands over (FILERNEWTEMPFILEOPEN): shown in the empty
// current window or a new one, then deleted from the disk; its owner, when it has one, gets the
// file object back through `Release`.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// FILERNEWTEMPFILEOPEN(file, owner?): the file a document-information object or a path, the
// owner an object or any other value (references followed). The document's `Load` result; -1
// without a window; 100 when the password is refused (the file is deleted) or memory runs out.
void FilerNewTempFileOpenProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
