#pragma once
// Whether a toolbox button may run when the user presses it: command buttons (tags 0 and 1) by
// their command's status, macro buttons (tag 2) by whether macros may run, and a greyed command
// explained in the guidance slot for the commands whose reason the user can mend.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Whether the Alt key is held down: the toolbox is then being rearranged, not used.
bool AltKeyDown();
// Whether the toolbox is being customised (GETTBXCSTMMODE, run by name).
bool ToolboxCustomising();

// True when the button's request to run is refused. With Alt down or while customising nothing
// is refused; a null button (an argument that is no object) neither.
bool ToolboxRunRequestRefused(kelto::CDispatchPart* button);
// The "QueryCancelPush" event: whether the press is cancelled, also put into `CancelPush`.
bool CheckToolBoxButtonPress(kelto::CDispatchPart& button);

// TBX_ONREQEXE(button) -> bool.
void TbxOnReqExeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
