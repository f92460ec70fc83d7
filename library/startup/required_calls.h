#pragma once
// Late-bound calls that start-up and the event dispatch cannot do without: a missing host
// object or member raises the member-not-found error instead of being passed over, and work not
// built yet raises the not-implemented error.

#include <functional>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "platform/com/unknown.h"

namespace klib {

[[noreturn]] void RaiseNotBuilt();
[[noreturn]] void RaiseMissingMember();
// The member-not-found error when a late-bound call found no such member.
inline void RequireMemberFound(bool found) {
    if (!found) RaiseMissingMember();
}

// Runs `work`: a host error is reported to the runtime's error context and ends it (false);
// the not-implemented error of work not built yet passes on.
template <typename Work>
bool RunReportingHostErrors(Work&& work) {
    try {
        work();
        return true;
    } catch (const kelto::CMacroException& error) {
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        return false;
    }
}

// The host's global object of that name.
plat::ComPtr<kelto::CDispatchPart> RequireGlobal(const char16_t* name);
// The object a value holds.
plat::ComPtr<kelto::CDispatchPart> RequireObject(const kelto::CMacroValue& value);
// An object-valued or long-valued property.
plat::ComPtr<kelto::CDispatchPart> RequireObjectProperty(kelto::CDispatchPart& object, const char16_t* name);
int32_t RequireLongProperty(kelto::CDispatchPart& object, const char16_t* name);
// Visits each item of a collection that gives its `Count` and hands items out by 1-based place
// through its default member.
void ForEachItem(kelto::CDispatchPart& collection, const std::function<void(kelto::CDispatchPart&)>& visit);

}  // namespace klib
