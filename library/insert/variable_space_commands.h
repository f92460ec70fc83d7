#pragma once
// Variable spaces: inserted with the settings of the variable-space dialog at pointed places or
// between two pointed places, changed through the same dialog on a pointed space (only what changed
// is put), handed to the rectangle-width command, or deleted.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// INSERTVARIABLESPACE(command name, repeat); CHANGEVARIABLESPACE, CHANGEVARIABLESPACEWIDTH and
// CANCELVARIABLESPACE(command name, unused).
void InsertVariableSpaceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeVariableSpaceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeVariableSpaceWidthProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CancelVariableSpaceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
