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

// The project of the host's edition ("KeltoZove", "Kelto" or "KeltoGlimt" by GETMYPROCESS)
// becomes current for the time of a quit or a window's close (its TemporaryChangeCurrent); a
// host without it changes nothing.
void MakeEditionProjectCurrent();
// Whether "Projects" gives a project of that name (its default member answers an object); an
// error of the look-up is cleared and means no, but work not built yet passes on.
bool IsProjectLoaded(const char16_t* name);

}  // namespace klib
