#pragma once
// A script's way to read what a procedure leaves in an argument passed by reference: scripts pass
// values only.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

// OUTARGUMENT(procedure, arguments...?): calls the procedure with the arguments given and one
// more, an empty value passed by reference, and answers what that value holds afterwards.
void OutArgument(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
