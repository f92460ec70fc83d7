#pragma once
// Showing and hiding one toolbar of the toolbox: a toolbar not read yet is filled from the
// toolbox file on its first showing, then its visibility, its group's entry in the toolbox table
// and the control table follow; the drawing and ruled-line toolbars are placed at the top right
// of the client area.

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// True after a first showing, else the toolbar's visibility before the change; false when the
// toolbox file cannot be opened or the host refuses a step (the toolbar then stays unread).
bool SetToolboxDisplay(std::u16string_view name, bool show);

// SETTOOLBOXDISPLAY(name, show) -> bool.
void SetToolboxDisplayProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
