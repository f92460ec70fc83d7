#pragma once
// The application's timers ("Timers" of "APPLICATION"): named timers added, found and removed by
// name, driven by a virtual clock that moves only when told to (`Advance`), so that scripts and
// tests see the same ticks on any machine. Each tick of a running timer calls the library's
// EVENT_TIMER with the timer; ticks come in time order, timers due at the same moment in the
// order they were added.

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace plat {
class VirtualClock;
}

namespace khost {

class CTimerObject;

// At most this many timers at once; one Advance runs at most kMostTicksPerAdvance ticks (the
// rest of the time passes without them, as a busy program's timer messages fold into one) and
// moves the clock by at most kLongestAdvance milliseconds.
inline constexpr size_t kMostTimers = 256;
inline constexpr int32_t kMostTicksPerAdvance = 10000;
inline constexpr int32_t kLongestAdvance = 24 * 60 * 60 * 1000;

class CTimersCollection : public kelto::CAutomationObject<CTimersCollection> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CTimersCollection(plat::VirtualClock& clock) : clock_(clock) {}

    // Item(name or position from 1): the timer; the invalid-call error when there is none.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add(name): a new timer, stopped, interval 0; a name already there gives that timer back.
    // The invalid-call error for an empty name or past kMostTimers.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Remove(name or position): the timer leaves the collection and ticks no more; the
    // invalid-call error when there is none.
    void Remove(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Advance(milliseconds): the clock moves on, each timer ticking as often as its interval
    // fits; the invalid-call error for a negative time, one above kLongestAdvance, or an Advance
    // from inside a tick. An error of a tick ends the advance there, the clock at that tick.
    void Advance(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Clear(): every timer leaves the collection and ticks no more.
    void Clear(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Time: the clock's milliseconds since the host started.
    void GetTime(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // The same moves for the host's own code and tests.
    void AdvanceBy(int32_t milliseconds);

private:
    size_t Find(const kelto::CMacroArgs& args) const;
    size_t FindByName(std::u16string_view name) const;
    CTimerObject* NextDue(int64_t time) const;
    void MoveClockTo(int64_t time);

    plat::VirtualClock& clock_;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> timers_;
    bool advancing_ = false;
};

// The clock of the host's timers, one for the process, at 0 when the host starts.
plat::VirtualClock& HostTimerClock();

}  // namespace khost
