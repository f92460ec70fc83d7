#pragma once
// The menubar cache: KeltoStatus's table of the commands each top-level menu of a menubar
// holds, with which the host greys a whole top-level menu when none of its commands is enabled.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Builds the cache of a menubar and applies it: mode 1 the main menubar under its full-width
// name, 2 "WorkMenu", any other the main menubar. A host error inside the walk ends the walk
// (reported, let go); the cache is applied all the same.
void CacheMainMenu(int32_t mode);
// Adds the commands of a submenu's items, recursively; a host error ends the walk.
void CacheMenuItems(kelto::CDispatchPart& menus);

// CACHEMAINMENU(mode), CACHEMENUITEM(menus).
void CacheMainMenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CacheMenuItemProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
