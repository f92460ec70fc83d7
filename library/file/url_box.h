#pragma once
// The toolbox's address box and the window it follows: the host's current document window.

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace klib {

// The "Current" window of the host's "Windows"; null when the collection is empty or has no
// current window.
plat::ComPtr<kelto::CDispatchPart> CurrentHostWindow();
// The address box shows the current window's document path; it is emptied when there is no
// window, or its document runs embedded, belongs to the companion application or is new.
void UpdateUrlBox();

}  // namespace klib
