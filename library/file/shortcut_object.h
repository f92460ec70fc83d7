#pragma once
// The library's one shortcut object ("VL.ShortBCut.1": the fields of shell shortcut files and
// the user's Send To folder), made through the host's "MacroEngine" on first use and held for
// the life of the library; GETSHORTCUTOBJECT() answers it.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// The held object, made now when none is; null (nothing held, the next call tries again) when
// the host cannot make it.
plat::ComPtr<kelto::CDispatchPart> GetShortcutObject();
// Drops the held object (the library object's end).
void ReleaseShortcutObject();

void GetShortcutObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
