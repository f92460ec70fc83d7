#pragma once
// The menubar shown while a chart is edited ("グラフメニュー"): the system project's chart
// menus with the main menu's "File" before "Edit" and its "Window" and "Help" at the end. It is
// made once.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Makes the chart menubar unless it exists; nothing without an application. The main menu's
// demand-load submenus are filled from the menu file first, so that the shared menus have their
// items. A system project without the chart menubar's element makes no menubar.
void MakeGraphMenu();
// MAKEGRAPHMENU().
void MakeGraphMenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
