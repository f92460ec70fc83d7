/*
 * Holds one timer's state against a clock that it reads but does not move. The due time is an
 * absolute clock time, so the owner can compare timers with each other.
 */
#include "host/objects/timer_object.h"

#include "host/objects/host_value.h"
#include "platform/base/clock.h"

namespace khost {

void CTimerObject::Restart() { dueAt_ = clock_.UnixMilliseconds() + interval_; }

void CTimerObject::Tick() {
    // Counted from the old due time, not from the clock, so ticks keep their spacing: 100, 200,
    // 300 for an interval of 100.
    dueAt_ += interval_;
    ++ticks_;
}

void CTimerObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }

void CTimerObject::GetInterval(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(interval_); }
void CTimerObject::PutInterval(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    interval_ = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    Restart();
}

void CTimerObject::GetEnable(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(enabled_ ? 1 : 0); }
void CTimerObject::PutEnable(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const bool enable = kelto::Dereferenced(*args.GetItem(0)).ToBool();
    // Enabling a timer that already runs keeps its due time, so repeated calls do not put off its
    // tick.
    if (enable && !enabled_) Restart();
    enabled_ = enable;
}

void CTimerObject::GetTag(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Copy(tag_); }
void CTimerObject::PutTag(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    tag_.Clear();
    tag_.Copy(kelto::Dereferenced(*args.GetItem(0)));
}

void CTimerObject::GetTicks(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(ticks_); }

}  // namespace khost
