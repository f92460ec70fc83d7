#pragma once
// The pop-up menus of the host's file dialogs, each a menu bar of the host's MenuBars made on
// first use under a fixed name and then reused: the item menus of the file views (built once
// per process) and the two folder menus (rebuilt when their list changed).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// FILERGETPOPUPMENU(kind): the menu bar of the kind (1 "FdlgFileView", 2 "FdlgFolder", 3
// "FdlgMenuNormal", 11 "FdlgFileViewPicture", 12 "URLFdlgFolder", 13 "FdlgMenuOpen", 21
// "FdlgFileViewRemove"); nothing, and nothing built, for another kind.
void FilerGetPopupMenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILERGETPOPUPMBAROBJECT(name): the menu bar of kind 1 (the name is not used).
void FilerGetPopupMenuBarObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
