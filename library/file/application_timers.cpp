/*
 * Wraps the host's late-bound timer objects in small typed calls. Each function that works by name
 * asks the application for its collection again, so no pointer is kept between calls; the others
 * act on a timer the caller already holds, such as one from FindTimer. The results of puts and
 * calls are dropped, so a refusal by the host goes unreported.
 */
#include "library/file/application_timers.h"

#include "library/file/deleted_errors.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

}  // namespace

plat::ComPtr<kelto::CDispatchPart> ApplicationTimers() {
    const plat::ComPtr<kelto::CDispatchPart> application = GetApplication();
    CMacroValue timers;
    if (!application || !GetPropertyByName(*application, u"Timers", timers)) return {};
    return ObjectOf(timers);
}

plat::ComPtr<kelto::CDispatchPart> FindTimer(const char16_t* name) {
    const plat::ComPtr<kelto::CDispatchPart> timers = ApplicationTimers();
    if (!timers) return {};
    CMacroValue timer;
    // The collection's default member is called with the name as its argument; an error raised by
    // that call is absorbed here, so callers only test for null.
    if (!RunDeletingErrors([&] { CallDefaultMember(*timers, timer, CMacroArgSpec().SetWide(name)); })) return {};
    return ObjectOf(timer);
}

plat::ComPtr<kelto::CDispatchPart> AddRunningTimer(const char16_t* name, int32_t interval) {
    const plat::ComPtr<kelto::CDispatchPart> timers = ApplicationTimers();
    if (!timers) return {};
    CMacroValue added;
    static_cast<void>(GetPropertyByName(*timers, u"Add", added, CMacroArgSpec().SetWide(name)));
    plat::ComPtr<kelto::CDispatchPart> timer = ObjectOf(added);
    if (timer) {
        // The interval goes in before the timer is switched on, so that it does not start with the
        // interval it was created with.
        SetTimerInterval(*timer, interval);
        EnableTimer(*timer, true);
    }
    return timer;
}

void RemoveTimer(const char16_t* name) {
    if (const plat::ComPtr<kelto::CDispatchPart> timers = ApplicationTimers()) {
        static_cast<void>(CallMethodByName(*timers, u"Remove", nullptr, CMacroArgSpec().SetWide(name)));
    }
}

void EnableTimer(kelto::CDispatchPart& timer, bool enable) {
    static_cast<void>(PutPropertyByName(timer, u"Enable", CMacroArgSpec().SetBool(enable ? 1 : 0)));
}

int32_t TimerInterval(kelto::CDispatchPart& timer) {
    CMacroValue interval;
    static_cast<void>(GetPropertyByName(timer, u"Interval", interval));
    return kelto::Dereferenced(interval).ToLong();
}

void SetTimerInterval(kelto::CDispatchPart& timer, int32_t interval) {
    static_cast<void>(PutPropertyByName(timer, u"Interval", CMacroArgSpec().SetLong(interval)));
}

}  // namespace klib
