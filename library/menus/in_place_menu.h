#pragma once
// The menubar shown while an embedded object is active in place ("InplClientMenu"): the main
// menu's "File" and "Window" menus with two separators between them.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Builds "InplClientMenu" anew from the host's main menubar; a menu the main menubar lacks is
// left out (the host's error reported).
void MakeInPlaceMenu();
// MAKEINPLMENU().
void MakeInPlaceMenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
