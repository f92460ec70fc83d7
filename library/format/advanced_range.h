#pragma once
// Whether the user marked a range before a command started: ranges in the document's collection
// or a plain selection of the cursor.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

bool IsAdvancedRange();

// ISADVANCEDRANGE().
void IsAdvancedRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
