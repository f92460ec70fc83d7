/*
 * Keeps named timers and ticks them on a virtual clock. AdvanceBy takes the earliest due timer,
 * moves the clock to its due time, has it set its next one and calls EVENT_TIMER, until none is
 * due by the target or the tick limit is reached. The called procedure may change the list, so the
 * loop searches afresh for each tick and keeps no index or iterator across the call.
 */
#include "host/objects/timers_collection.h"

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/timer_object.h"
#include "library/frame/procedure_call.h"
#include "platform/base/clock.h"

namespace khost {
namespace {

constexpr size_t kNotFound = static_cast<size_t>(-1);

// The downcast holds because Add alone fills timers_, and only with CTimerObject parts.
CTimerObject* TimerOf(const plat::ComPtr<kelto::CDispatchPart>& part) {
    return static_cast<CTimerObject*>(part->GetOuterObject());
}

}  // namespace

plat::VirtualClock& HostTimerClock() {
    static plat::VirtualClock clock;
    return clock;
}

size_t CTimersCollection::FindByName(std::u16string_view name) const {
    for (size_t k = 0; k < timers_.size(); ++k) {
        if (TimerOf(timers_[k])->Name() == name) return k;
    }
    return kNotFound;
}

size_t CTimersCollection::Find(const kelto::CMacroArgs& args) const {
    const kelto::CMacroValue& key = kelto::Dereferenced(*args.GetItem(0));
    switch (key.GetType()) {
        // A string is a name even when it reads as a number: "2" does not mean the second timer.
        case kelto::macro_type::kString: return FindByName(ArgumentText(args, 0));
        case kelto::macro_type::kByte:
        case kelto::macro_type::kShort:
        case kelto::macro_type::kLong:
        case kelto::macro_type::kDouble: {
            const int64_t position = key.ToLong();
            // With three timers, positions 1 to 3 become indexes 0 to 2, while 0 and 4 are not
            // found.
            if (position >= 1 && position <= static_cast<int64_t>(timers_.size())) return static_cast<size_t>(position - 1);
            return kNotFound;
        }
        default: return kNotFound;
    }
}

void CTimersCollection::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const size_t at = Find(args);
    if (at == kNotFound) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    result.SetObject(timers_[at].Get(), kelto::macro_ref::kAddRef);
}

void CTimersCollection::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(timers_.size()));
}

void CTimersCollection::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = ArgumentText(args, 0);
    if (name.empty()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    size_t at = FindByName(name);
    if (at == kNotFound) {
        // Checked for new names only, so a full collection still gives back a timer it already
        // has.
        if (timers_.size() >= kMostTimers) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
        timers_.push_back(kelto::AdoptDispatch(new CTimerObject(name, clock_)));
        at = timers_.size() - 1;
    }
    result.SetObject(timers_[at].Get(), kelto::macro_ref::kAddRef);
}

void CTimersCollection::Remove(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const size_t at = Find(args);
    if (at == kNotFound) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // The timers behind it move down one position, so positions a script has kept may now mean
    // other timers.
    timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(at));
}

void CTimersCollection::Clear(kelto::CMacroArgs&, kelto::CMacroValue&) {
    timers_.clear();
}

CTimerObject* CTimersCollection::NextDue(int64_t time) const {
    CTimerObject* next = nullptr;
    for (const auto& part : timers_) {
        CTimerObject* timer = TimerOf(part);
        // The strict comparison keeps the earlier added of two timers due together; <= would
        // reverse their order.
        if (timer->IsDueBy(time) && (next == nullptr || timer->DueAt() < next->DueAt())) next = timer;
    }
    return next;
}

void CTimersCollection::MoveClockTo(int64_t time) {
    const int64_t now = clock_.UnixMilliseconds();
    // The clock never goes back, so a due time already passed ticks at the present time. Callers
    // pass no time beyond the advance's target, which keeps the difference within 32 bits.
    if (time > now) clock_.Advance(static_cast<uint32_t>(time - now));
}

void CTimersCollection::AdvanceBy(int32_t milliseconds) {
    if (milliseconds < 0 || milliseconds > kLongestAdvance || advancing_) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    advancing_ = true;
    // Clears the flag on every way out, also when an exception leaves a tick; otherwise each later
    // advance would be refused.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{advancing_};
    // From 0, an advance of 250 with a running timer of interval 100 due at 100 ticks at 100 and
    // 200, then leaves the clock at 250 and the next tick due at 300.
    const int64_t target = clock_.UnixMilliseconds() + milliseconds;
    for (int32_t ticks = 0; ticks < kMostTicksPerAdvance; ++ticks) {
        CTimerObject* timer = NextDue(target);
        if (timer == nullptr) break;
        MoveClockTo(timer->DueAt());
        // Must come before the call: if the procedure sets the interval to 50 at time 100, the due
        // time becomes 150, and a later Tick would push it to 200.
        timer->Tick();
        // The tick may remove the timer from the collection: the call keeps it alive.
        const plat::ComPtr<kelto::CDispatchPart> held = timer->GetDispatch();
        klib::CallProcedure(u"EVENT_TIMER", nullptr, kelto::CMacroArgSpec().SetObject(held.Get()));
    }
    MoveClockTo(target);
    // Ticks left over past the limit fold into one: every due timer starts a new interval.
    while (CTimerObject* timer = NextDue(target)) timer->SkipTo(target);
}

void CTimersCollection::Advance(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    AdvanceBy(kelto::Dereferenced(*args.GetItem(0)).ToLong());
}

void CTimersCollection::GetTime(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetDouble(static_cast<double>(clock_.UnixMilliseconds()));
}

}  // namespace khost
