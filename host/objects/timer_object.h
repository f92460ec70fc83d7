#pragma once
// One of the application's named timers ("Timers", timers_collection.h): its name, its interval
// in milliseconds, whether it runs, and a tag its owner keeps with it. The collection's clock
// decides when it is due; each tick passes the timer to the library's EVENT_TIMER.

#include <cstdint>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace plat {
class VirtualClock;
}

namespace khost {

class CTimerObject : public kelto::CAutomationObject<CTimerObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CTimerObject(std::u16string name, const plat::VirtualClock& clock) : name_(std::move(name)), clock_(clock) {}

    const std::u16string& Name() const { return name_; }
    // Due at that time of the clock (milliseconds), when it runs with an interval above 0.
    bool IsDueBy(int64_t time) const { return enabled_ && interval_ > 0 && dueAt_ <= time; }
    int64_t DueAt() const { return dueAt_; }
    // The tick at its due time: the next one is an interval later, and the tick is counted.
    void Tick();
    // Ticks missed up to that time are dropped: the next one is an interval after it.
    void SkipTo(int64_t time) { dueAt_ = time + interval_; }

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Interval: milliseconds between ticks (0 or less: it never ticks). Setting it, or switching
    // the timer on, starts a new interval from now.
    void GetInterval(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutInterval(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEnable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEnable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Tag: any value, kept as a copy.
    void GetTag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Ticks: how many times it has ticked (the host's own count, for scripts).
    void GetTicks(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    void Restart();

    std::u16string name_;
    const plat::VirtualClock& clock_;
    int32_t interval_ = 0;
    bool enabled_ = false;
    int64_t dueAt_ = 0;
    int32_t ticks_ = 0;
    kelto::CMacroValue tag_;
};

}  // namespace khost
