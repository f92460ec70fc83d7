#pragma once
// The host's run-time procedures that the quit checks ask.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

// KELTO_ISRECURSIVE(): whether an edit operation of the engine is running inside another call.
// This host runs its operations one at a time, to their end: false.
void IsOperationRecursive(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
