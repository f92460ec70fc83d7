#pragma once
// The whole toolbox started over as at start-up: every toolbar hidden and removed with its
// information, then built again from the toolbox file.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// False when the toolbox was built again; True when a host call failed on the way.
bool ChangeToolBox();

// Named procedure: TBX_CHANGETOOLBOX() -> Boolean.
void ChangeToolBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
