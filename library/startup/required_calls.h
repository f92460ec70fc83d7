#pragma once
// Late-bound calls that start-up and the event dispatch cannot do without: a missing host
// object or member raises the member-not-found error instead of being passed over, and work not
// built yet raises the not-implemented error.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

[[noreturn]] void RaiseNotBuilt();
[[noreturn]] void RaiseMissingMember();

// The host's global object of that name.
plat::ComPtr<kelto::CDispatchPart> RequireGlobal(const char16_t* name);
// The object a value holds.
plat::ComPtr<kelto::CDispatchPart> RequireObject(const kelto::CMacroValue& value);
// An object-valued or long-valued property.
plat::ComPtr<kelto::CDispatchPart> RequireObjectProperty(kelto::CDispatchPart& object, const char16_t* name);
int32_t RequireLongProperty(kelto::CDispatchPart& object, const char16_t* name);

}  // namespace klib
