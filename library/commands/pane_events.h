#pragma once
// The focus, pane and size events of a document window: the proofreading panel follows the text
// when the window takes the focus and the toolbox shows its input style; a figure drawing is
// ended when its pane is left and taken up again when the pane comes back, the toolbox's screen
// buttons following the pane; a resize is told to the host's status object.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void EventSetFocus();
void EventBeforeDeactivatePane();
void EventActivatePane();
// Back to the values of a library just loaded.
void ClearPaneEventState();

// EVENTSETFOCUS(), EVENT_BEFOREDEACTIVATEPANE(), EVENT_ACTIVATEPANE(),
// EVENT_RESIZE(window, kind, a, b): only the kind goes to the status object.
void EventSetFocusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventBeforeDeactivatePaneProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventActivatePaneProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventResizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
