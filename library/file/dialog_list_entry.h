#pragma once
// Entering values into a dialog's list or combo: the elements of an array, in the array's
// order, or a single value, each added at the end as text.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void EnterListItems(kelto::CDispatchPart& control, const kelto::CMacroValue& value);

// DLGLSTENTRY(control, value).
void DialogListEntryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
