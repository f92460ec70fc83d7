#pragma once
// The count of live objects and server locks that keep a deliverable in use; a deliverable may
// be unloaded only when it is 0.

#include <cstdint>

namespace plat {

void OleLockApp();
void OleUnlockApp();  // never below 0
uint32_t OleAppLockCount();

}  // namespace plat
