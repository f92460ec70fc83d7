#pragma once
// The host's system project: the "SystemCurrent" project of a "Projects" object, where the
// reference menubars, toolbars, dialogs and macro libraries live.

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace klib {

// The system project of that "Projects" object; null when it gives none.
plat::ComPtr<kelto::CDispatchPart> SystemProjectOf(kelto::CDispatchPart& projects);
// The system project of the host's global "Projects" object; null when there is none.
plat::ComPtr<kelto::CDispatchPart> FindSystemProject();
// The same; a host without it raises the member-not-found error.
plat::ComPtr<kelto::CDispatchPart> RequireSystemProject();

}  // namespace klib
