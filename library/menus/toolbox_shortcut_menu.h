#pragma once
// The toolbox's own shortcut menu, shown at the mouse cursor when the user right-clicks the
// space between its buttons.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// TBX_TBOXMENUCONTROL(kind, flag, long, long): kind 2 outside customise mode shows the menu,
// loaded from the menu file first when the host has none of that name; the other values are not
// used.
void TbxToolboxMenuControlProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
