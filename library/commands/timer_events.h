#pragma once
// One tick of any of the host application's timers (EVENT_TIMER): the timer is told apart by its
// `Name` and its tick runs: the automatic backup's interval and time-out, the memory check, the
// toolbox's deferred set-up, the macro debugger's posted run, the host macros' interval and time
// macros, the preload library's time-out after a document closes, and the wait for the toolbox
// display dialog "TBDISP" to close ("TBXQ"). A timer of any other name, or no timer, does nothing.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void EventTimer(kelto::CDispatchPart& timer);
// "OnTimeoutPreLoad": a one-tick timer; the preload library is told 0x37.
void OnPreloadTimeout(kelto::CDispatchPart& timer);
// "TBXQ": ticks at most every 500 ms until no dialog "TBDISP" is open, then goes and answers
// the work place's wait with 1.
void OnTbxQueueTimer(kelto::CDispatchPart& timer);

// EVENT_TIMER(timer): the timer object, passed by reference or not.
void EventTimerProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
