#pragma once
// Macro recording at a quit or a window close: whether the host's macro-recording dialog is open,
// and the question whether to end the recording (RECMACROONCLOSE). By the quit type the answer is
// asked (1), taken as "end it" (2) or as "leave it" (3); ending it presses the dialog's button
// and holds only when the dialog then closes.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

inline constexpr int32_t kEndRecordingQuestion = 0x1030995;

// The open macro-recording dialog ("RECMACRO" of the host's "Dialogs"), or null; an error while
// it is looked for counts as closed.
plat::ComPtr<kelto::CDispatchPart> FindRecordingDialog();

// True when the quit or close may go on. `preset` is the answer for quit type 0 and, when not 0,
// keeps the recorded macro's marks as they are; `avoidCurrent` is what ISAVOIDCURRENTDOC
// answers meanwhile. The command number is not used.
bool RecordMacroOnClose(int32_t command, int32_t preset, int32_t avoidCurrent);

// RECMACROONCLOSE(command?, avoid current document?): preset 1 when the command is missing or
// empty, 0 otherwise.
void RecMacroOnCloseProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
