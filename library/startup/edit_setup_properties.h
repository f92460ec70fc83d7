#pragma once
// The edit setup as an application property: kept under "\Document\EditSetup" and in every open
// document's EditSetup object.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GETEDITSETUP(name?): GETREGEDITSETUP's answer, the one value or (no or an empty name) the whole
// array; a host error is reported and leaves the result empty.
void GetEditSetupProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETEDITSETUP(name, value): every open document's EditSetup member of that name takes value, or,
// with an empty name, each member named in the value's array its element; an error while walking
// the windows is reported and ends the walk. The settings key is written in every case.
void SetEditSetupProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
