#pragma once
// The font objects the host's dialogs ask for by name.
//
// GETFONTINFOBJ() -> object: the font information object of every font class, the same one at
// every call (a new reference).
// GETFONTCAREEROBJ() -> object: the font-name boxes' font history object (a new reference).
// ENTRYFONTSTYLELIST(info, font kind, list), also DIZEZ_DLGENTRYFONTSTYLELIST: each style name
// of that kind (info.GetStyleName(kind, i), i from 1 to info.GetStyleCount(kind)) added at the
// list's tail.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void GetFontInfObjProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetFontCareerObjProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EntryFontStyleListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
