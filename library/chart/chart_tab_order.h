#pragma once
// TVL_CHANGETABINDEX: the tab order of a host dialog turned so that one control comes first and
// the others follow in their former cyclic order.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// TVL_CHANGETABINDEX(control). An error of the host's objects during the walks is reported to
// the runtime's error context and ends it.
void ChangeTabIndexProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
