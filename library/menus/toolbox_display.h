#pragma once
// Showing and hiding the toolbox's toolbars: a toolbar is filled from the toolbox file on its
// first showing, the drawing and ruled-line toolbars are placed at the client's top right, the
// standard one takes its colours; and the toolbars' hints switched off for the help mode and
// back.

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// True after a first showing; otherwise the toolbar's visibility before the change. False when
// the toolbox file cannot be opened or a host call fails (the toolbar is then not marked read,
// so the next call tries again).
bool SetToolBoxDisplay(std::u16string_view name, bool show);

// on = False: the first toolbar's hint mode is kept, every toolbar gets hint and guidance mode
// 0; on = True: every toolbar gets the kept hint mode and guidance mode 1. Nothing without
// toolbars. False, or True when a host call failed.
bool SetHintOnHelpMode(bool on);

// Named procedures: SETTOOLBOXDISPLAY(name, show) -> Boolean, TBX_SETHINTONHELPMODE(on) ->
// Boolean.
void SetToolBoxDisplayProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetHintOnHelpModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
