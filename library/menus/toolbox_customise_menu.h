#pragma once
// The shortcut menu for customising a toolbox button, shown at the mouse cursor when the user
// right-clicks a button outside the chart toolbars while no grayout mode forbids it.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// TBX_ADDCSTMMENU(button, three longs not read, control, flag): for button 2 only, unless
// "KeltoStatus" has grayout id 209 queued or the control's toolbar is "グラフ作図" or "グラフ":
// the menu's first item is enabled unless flag is True, the control becomes the customise
// target and the menu pops up with the menu grayout off. A control that is no object shows
// nothing.
void TbxAddCstmMenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
