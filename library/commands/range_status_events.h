#pragma once
// The document control's range events: a change of its range (selection) state shows or hides
// the range gadgets and records the change while a macro is recorded (EVENT_RANGESTATUSCHANGED);
// a lock of the document holds the window modal (EVENT_LOCK).

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Kind 1 shows or hides "Bef_Range1" and "Bef_Range2" by the code; kind 2 passes the code to the
// range-state notice; codes 7, 10 and 11 count as kind 1.
void EventRangeStatusChanged(int32_t kind, int32_t code);

// EVENT_RANGESTATUSCHANGED(kind, code), EVENT_LOCK(lock, unused).
void EventRangeStatusChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventLockProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
