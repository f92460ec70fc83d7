#pragma once
// The internet settings dialog's procedures (KELTOLIB_CDLGINET*): each passes its call on to the
// internet settings manager "DUREVEV.DLL", loaded on the first call and kept for the run, its
// entry looked up by name on every call. Texts cross as code page 932. A text is first read into
// a buffer of 100 bytes; a longer one is read again with a buffer of its length (at most
// kMaxInternetSettingText bytes). The kanji conversion mode counts from 1 here and from 0 in the
// manager. A manager or entry that cannot be found raises the runtime's procedure-not-found error.

#include <cstddef>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr size_t kMaxInternetSettingText = 32768;

void InetInitCacheDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetTerminateCacheDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetSetAutoDialupProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetGetDialupConnectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetSetDialupConnectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetChangeCacheDirProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetRestoreCacheDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetDeleteAllCacheDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetGetCacheModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetSetCacheModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetGetCacheDaysProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetSetCacheDaysProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetGetCacheDirProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetSetCacheDirProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetGetMaxCacheSizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetSetMaxCacheSizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetGetMinCacheFreeSpaceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetSetMinCacheFreeSpaceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETPROTOCOLDATA(protocol, server by reference, port by reference).
void InetGetProtocolDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetSetProtocolDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetGetUseProxyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetSetUseProxyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetGetNoProxyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetSetNoProxyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetGetKanjiConvModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetSetKanjiConvModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetGetVisitDaysProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetSetVisitDaysProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetGetMailAddressProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InetSetMailAddressProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
