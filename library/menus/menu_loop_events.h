#pragma once
// The menu loop's bracket: while the user is in a menu, the status bar's command history and
// guidance, the function-key row and the text cursor are hidden, an operation is open and
// KeltoStatus caches its grayout; leaving the loop puts them back as the window's function mode
// allows.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Whether the function-key display setting of start-up shows the function-key row.
bool IsFunctionKeyRowDisplayed();

// GETDISPLAYFUNCTIONKEY() -> long: 1 while IsFunctionKeyRowDisplayed, else 0.
void GetDisplayFunctionKey(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// EVENT_ENTERMENULOOP(), EVENT_EXITMENULOOP().
void EnterMenuLoop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExitMenuLoop(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
