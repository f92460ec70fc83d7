#pragma once
// ONWINDOWSDELEGATE: every event of a host document window (the document control's own,
// forwarded by the host, and the window's Load, Unload, QueryUnload, Resize and Error) reaches
// the procedure that handles it, with the event's values taken out of the host's argument list.
// Nothing happens while no window is open. A handler's failure is let go, except work not built
// yet, which the host is told of.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// ONWINDOWSDELEGATE(window, event name, argument count, argument list).
void OnWindowsDelegate(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
