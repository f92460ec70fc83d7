#pragma once
// One tick of the memory-check timer: with too few free system resources or too little free
// memory, and a main window on screen, the user is warned (the timer switched off while the
// message shows, so ticks do not stack messages, and on again whatever the answer); without a
// main window a low figure ends the tick silently. Only a tick that found enough memory polls
// the preload library.

namespace klib {

void CheckMemoryAndResources();

}  // namespace klib
