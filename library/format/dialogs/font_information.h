#pragma once
// The font-information objects of the font lists: the maker's component "VL.FontInformation",
// made once through the host's "MacroEngine", makes one object per font class (Latin fonts,
// Japanese fonts) with `CreateFontInfo`(selection mask, 0, 0); the objects are kept
// until the installed fonts change. A failure to make one raises to the caller and leaves the
// entry empty, so the next request tries again.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The cached objects, made when needed; valid while the cache keeps them (no new reference).
kelto::CDispatchPart& AlphabetFontInfo();
kelto::CDispatchPart& JapaneseFontInfo();
// The object of every font class; kept until the library object's end, also over font changes.
kelto::CDispatchPart& AllFontsInfo();
// Releases the objects and the component's factory (the library object's end).
void ReleaseFontInformation();
// The installed fonts changed: every window of the host is told (a failing window ends the
// telling), the objects are released so that the next request makes them anew from the factory,
// and the toolbox's font-name boxes are filled again when next opened.
void OnFontChanged();

// GETAFONTINFOBJ(), DIZEZ_DLGGETAFONTINFOOBJECT(): the Latin fonts' object.
void GetAlphabetFontInfoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETJFONTINFOBJ(), DIZEZ_DLGGETJFONTINFOOBJECT(): the Japanese fonts' object.
void GetJapaneseFontInfoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ONFONTCHANGED().
void OnFontChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
