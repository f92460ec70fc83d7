#pragma once
// The internet settings manager "DUREVEV.DLL": our own module that keeps the settings of the
// internet settings dialog (page cache, dial-up, proxies, protocol servers, kanji code
// conversion, mail address) in the process's registry. It fetches nothing and dials nothing:
// the cache entries only keep and report their settings. Every argument and result is a machine
// word; texts are NUL-terminated code page 932.
//
//   InitCacheData () -> 1             TerminateCacheData ()          DeleteAllCacheData ()
//   RestoreCacheData ()               SetAutoDialup (flag)
//   RegLoadDialupConnect () -> long   RegSaveDialupConnect (value) -> 1
//   ChangeCacheDir (folder) -> 1 when kept, 0 for an empty or unreadable name
//   RegLoad<X> () -> long, RegSave<X> (value) for CacheMode, CacheDays, MaxCacheSize,
//       MinCacheFreeSpace, KanjiConvMode, VisitDays; RegLoadUseProxy (0) -> long, RegSaveUseProxy
//   RegLoadCacheDirPtr (buffer, max) -> length      RegSaveCacheDir (folder)
//   RegLoadNoProxyPtr (buffer, max, 0) -> length    RegSaveNoProxy (list)
//   RegLoadProtocolDataPtr (protocol, buffer, max, int32_t* port, 0) -> length of the server
//   RegSaveProtocolData (protocol, server, port)
//   RegLoadMailAddressPtr (buffer, max, int32_t* length)   RegSaveMailAddress (address)
//
// A text loader copies at most `max` bytes and a NUL into the buffer (which holds max + 1) and
// answers the full length of the value, so that a caller can ask again with a larger buffer.

#include <string_view>

#include "platform/modules/module_table.h"

namespace plat {

inline constexpr std::string_view kInternetSettingsLibraryName = "DUREVEV.DLL";

// The registry key (under the current user) that holds the settings.
inline constexpr std::u16string_view kInternetSettingsKey = u"Software\\Internet Settings Manager";

bool EnsureInternetSettingsLibraryRegistered(ModuleTable& table);

}  // namespace plat
