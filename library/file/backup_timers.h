#pragma once
// The automatic backup's two timers: "IntervalTimer" starts a cycle every "AutoBackupInterval"
// minutes (3 s for 0 or less, never shorter than "AutoBackupIdleTime" seconds) and
// "TimeoutTimer" waits until the active document has been left alone for the idle time; then
// every window whose document has changes without a backup gets one. The file options are read
// afresh at every decision; nothing is written while the program is busy (an operation open,
// the mouse captured, the application inactive, a macro running, the application minimised).

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// The timer of that name, added (interval 0, stopped) when the application has none; null for
// a host without timers.
plat::ComPtr<kelto::CDispatchPart> GetIntervalTimer();
plat::ComPtr<kelto::CDispatchPart> GetTimeoutTimer();
// Arms the cycle timer (the given one, or "IntervalTimer") from the options; with
// "AutoBackup" off it does nothing.
void InitIntervalTimer(kelto::CDispatchPart* timer);
bool IsBusyForAutoBackup();
// One cycle (the cycle timer's tick) and the end of the idle wait (the idle timer's tick).
void RunIntervalTimerEvent();
void RunTimeoutTimerEvent();

// FILERINITINTERVALTIMER(), GETINTERVALTIMER() -> object, GETTIMEOUTTIMER() -> object,
// FILERINTERVALTIMEREVENT(), FILERTIMEOUTTIMEREVENT().
void FilerInitIntervalTimerProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetIntervalTimerProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetTimeoutTimerProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerIntervalTimerEventProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerTimeoutTimerEventProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETREGFILEOPTION(name, value): the file option written, then the cycle timer armed afresh
// from the new options.
void SetRegFileOptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
