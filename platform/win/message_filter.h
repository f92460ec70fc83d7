#pragma once
// Looking into the queue for one kind of message: the first posted message of a window whose
// code lies in a range, wherever it stands in the queue (the filtered PeekMessage of Win32).

#include "platform/win/messages.h"

namespace plat::win {

// The first posted message for window (0: any window) with first <= code <= last; taken from the
// queue when remove is set. False when none waits.
[[nodiscard]] bool PeekMessageFiltered(Message& out, WindowHandle window, uint32_t first, uint32_t last, bool remove);

// Takes every posted key-down (WM_KEYDOWN) of the virtual key out of the thread's queue and
// leaves every other message, other keys included; true when there was one.
[[nodiscard]] bool TakeKeyDowns(int32_t virtualKey);

}  // namespace plat::win
