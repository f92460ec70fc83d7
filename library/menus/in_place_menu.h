#pragma once
// The menubar shown while an embedded object is active in place ("InplClientMenu"): the main
// menu's "File" and "Window" menus with two separators between them.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Adds the main menu's menu of that name to the items with AddMenuObject in the given mode (1
// after the current item, 2 before it); a main menu without it adds nothing.
void AddMainMenu(kelto::CDispatchPart& items, kelto::CDispatchPart& mainMenus, const char16_t* name, int32_t mode);

// Builds "InplClientMenu" anew from the host's main menubar; a menu the main menubar lacks is
// left out (the host's error reported).
void MakeInPlaceMenu();
// MAKEINPLMENU().
void MakeInPlaceMenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
