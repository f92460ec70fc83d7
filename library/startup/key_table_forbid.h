#pragma once
// Whether loading the key table and running assigned keys is forbidden: a module flag, false
// when the library is loaded, set by FORBID_KEYTABLEFILELOAD.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

bool IsKeyTableForbidden();

// FORBID_KEYTABLEFILELOAD(forbid): nonzero forbids, 0 allows again.
void ForbidKeyTableFileLoadProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
