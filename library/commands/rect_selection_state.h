#pragma once
// The accessors of the rectangle-width commands' state (range_selection_state.h): the width
// manager of the running command, its kind, the width it reported, whether the user confirmed the
// rectangle on screen, whether its dialog came through the shortcut, the last width given and the
// standard width.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GETRECTOBJECT() (Nothing when none) and SETRECTOBJECT(object); the state holds a reference
// until another object, Nothing or the library's end replaces it.
void GetRectObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRectObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETRECTCOMMAND, SETRECTCOMMAND, SETRECTWIDTH, SETSHORTCUTSELECTED, GETRECTUI, SETRECTUI.
void GetRectCommandProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRectCommandProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRectWidthProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetShortcutSelectedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetRectUIProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRectUIProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETRECTINFO(): {1: kind, 2: width as a double}, or the empty value while the kind is 0.
// SETRECTINFO(info): one array argument sets kind and width from its first two elements; any
// other argument list clears both.
void GetRectInfoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRectInfoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETSTDRECTSIZE(whole number), GETSTDRECTSIZE(): the standard width as a double.
void SetStdRectSizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetStdRectSizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
