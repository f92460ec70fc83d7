#pragma once
// What each frame command does on the selected frames once they are chosen and checked: the
// selection's own members (links, order, cut, copy, delete, the trackers), the change dialogs
// and the procedures after them, the embedded controls' change procedures and the object's verb.
// Commands 1 to 18 show the code a refusing member returns and are recorded only when done.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"

namespace klib {

// 1 when the command was done, 0 when it was refused or cancelled.
int32_t RunFrameCommand(kelto::CDispatchPart& selections, int32_t command, bool photo);

}  // namespace klib
