#pragma once
// The system's default message beep. This platform runs without a sound device: each beep is
// counted, so that the host and tests can tell how many sounded.

#include <cstdint>

namespace plat {

void MessageBeep();
// The beeps sounded since the process started.
uint64_t MessageBeepCount();

}  // namespace plat
