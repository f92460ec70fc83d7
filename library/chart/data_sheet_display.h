#pragma once
// The source-name display of a data sheet worksheet.
//
// GPH_DISPLAYASSOURCENAME (worksheet, group 1 | 2) -> bool: after the sheet check, copies the
// category column, each series' name cell and value columns into the module's display store
// and shows in their linked cells the source names the chart holds; False when the check was
// refused, or when no chart is active or the group is absent (nothing changed).
// GPH_DISPLAYASCHARACTER (worksheet, group): writes the store of that group back. Neither sets a
// cell's pattern.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void DisplayAsSourceNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayAsCharacterProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
