#pragma once
// The toolbox's screen buttons brought in line with the current pane: the display switches
// (grid, marks, frames, full screen ...) and the screen type with its zoom buttons. Only
// commands that have toolbox controls are read and set; without the pane, the panes, the window
// or the document they change nothing.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void ChangeTBX_ScreenMode();
void ChangeTBX_ScreenType();

// Named procedures CHANGETBX_SCREENMODE and CHANGETBX_SCREENTYPE.
void ChangeScreenModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeScreenTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
