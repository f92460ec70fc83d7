#pragma once
// The host application's named timers ("Timers" of the application object), as the library's
// timer procedures use them: found, added, switched on and off, removed, by name. A host without
// the collection makes each call do nothing (a lookup finds nothing).

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace klib {

plat::ComPtr<kelto::CDispatchPart> ApplicationTimers();
// The timer of that name, or null; a failed lookup counts as not found.
plat::ComPtr<kelto::CDispatchPart> FindTimer(const char16_t* name);
// A new timer of that name with the interval, running.
plat::ComPtr<kelto::CDispatchPart> AddRunningTimer(const char16_t* name, int32_t interval);
void RemoveTimer(const char16_t* name);
void EnableTimer(kelto::CDispatchPart& timer, bool enable);
int32_t TimerInterval(kelto::CDispatchPart& timer);
void SetTimerInterval(kelto::CDispatchPart& timer, int32_t interval);

}  // namespace klib
