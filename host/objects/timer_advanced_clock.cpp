#include "host/objects/timer_advanced_clock.h"

#include "host/objects/timers_collection.h"

namespace khost {

// The host timers' clock starts at 0, so its reading is how far the script has moved it.
uint32_t TimerAdvancedClock::TickCount() const { return system_.TickCount() + HostTimerClock().TickCount(); }

int64_t TimerAdvancedClock::UnixMilliseconds() const {
    return system_.UnixMilliseconds() + HostTimerClock().UnixMilliseconds();
}

int32_t TimerAdvancedClock::UtcOffsetMinutes(int64_t unixMilliseconds) const {
    return system_.UtcOffsetMinutes(unixMilliseconds);
}

}  // namespace khost
