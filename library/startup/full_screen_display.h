#pragma once
// The full-screen display of the main window: switching it hides the visible tool bars and the
// status bar (keeping the hidden bars' names) or brings them back, and tells every document
// window. The list of the bars it hid is empty when the library is loaded.

#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Nothing when the application already shows the display as asked. Switching on saves the
// application's state first (SAVEAPPSTATE). Host errors are reported and the switch goes on:
// the bars, the status bar and the application's flag are set even when a window step failed.
void SetDisplayFullScreen(bool on);

// The tool bars' definitions still waiting are read (TBX_CHKREADFROM), then the list becomes
// the names of the visible tool bars, in their order; with `hide` each is also hidden and
// disabled. A host error while walking the bars is reported and ends the walk.
void CollectVisibleToolBars(bool hide);
void ClearFullScreenBars();
const std::vector<std::u16string>& FullScreenBars();

// SETDISPLAYFULLSCREEN(on); GETFULLSCREENBARS() -> a 1-based array of the listed names.
void SetDisplayFullScreenProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetFullScreenBarsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
