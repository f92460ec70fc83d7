#pragma once
// EXECUTEMARKSET(dialog data): the OK of the mark dialog. Sets the mark numbered item (3, 1) of
// the data, named item (3, 2), at the cursor ("Mark" of "Cursor"); a refusal is shown, a set
// mark recorded while a recording runs.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void ExecuteMarkSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
