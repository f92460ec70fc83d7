#pragma once
// The process clock of a script run: the machine's clock moved on by as much as the script has
// moved the host timers' clock. What counts time through the process clock (a document's time
// open, for one) then sees the time a script's Timers.Advance passes, as the timers do.

#include "platform/base/clock.h"

namespace khost {

class TimerAdvancedClock final : public plat::Clock {
public:
    uint32_t TickCount() const override;
    int64_t UnixMilliseconds() const override;
    int32_t UtcOffsetMinutes(int64_t unixMilliseconds) const override;

private:
    plat::SystemClock system_;
};

}  // namespace khost
