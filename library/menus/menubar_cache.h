#pragma once
// The menubar cache: KeltoStatus's table of the commands each top-level menu of a menubar
// holds, with which the host greys a whole top-level menu when none of its commands is enabled.

#include <cstdint>
#include <functional>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"

namespace klib {

// Builds the cache of a menubar and applies it: mode 1 the main menubar under its full-width
// name, 2 "WorkMenu", any other the main menubar. A host error inside the walk ends the walk
// (reported, let go); the cache is applied all the same.
void CacheMainMenu(int32_t mode);
// Adds the commands of a submenu's items, recursively; a host error ends the walk.
void CacheMenuItems(kelto::CDispatchPart& menus);

// Failure code of the store when the menu file cannot be opened for writing or stays busy.
inline constexpr int32_t kMenuFileNotWritten = 0x1030034;
// Attempts of the store while the host reports the menu file in use.
inline constexpr int kMaxMenubarCacheStoreAttempts = 3;

// Stores the main menubar's cache into the menu file: every demand-load submenu of `mainBar`
// loaded from the file, the cache built (CacheMainMenu(0)), then the file opened writable, its
// caption given "CACHE" (KeltoStatus.MenubarGrayoutCache) and "CRT", version 8.2 revision 2,
// saved and closed: 0. A file that does not open: kMenuFileNotWritten. A host error while
// writing closes the file; when `isFileInUse` says the file was in use the open and write are
// tried again, at most kMaxMenubarCacheStoreAttempts times in all (then kMenuFileNotWritten);
// any other error ends the store with kMenuFileNotWritten, so that the caller sees the cache was
// not stored.
[[nodiscard]] int32_t StoreMenubarCache(const std::u16string& fileName, kelto::CDispatchPart& mainBar,
                                        const std::function<bool(const kelto::CMacroException&)>& isFileInUse);

// CACHEMAINMENU(mode), CACHEMENUITEM(menus).
void CacheMainMenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CacheMenuItemProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
