#pragma once
// The document control's guidance events: the step of a pointing operation (EVENT_GUIDANCE: kinds
// 0 to 13 show their text in "Guidance", the school texts in the school editions; another kind
// hides it), which GUIDANCEEVENTDISAPPEAR can silence; and the wait message of a long operation
// (EVENT_WAITGUIDANCE), with a wait cursor held from a non-zero call to the next call.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void EventGuidance(int32_t kind);
void EventWaitGuidance(int32_t type);
void SetGuidanceEventSuppressed(bool suppressed);
// Lets go of the held wait cursor and clears the suppression (the library object's end).
void ClearGuidanceEvents();

// EVENT_GUIDANCE(kind), EVENT_WAITGUIDANCE(type), GUIDANCEEVENTDISAPPEAR(suppress).
void EventGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventWaitGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GuidanceEventDisappearProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
