#pragma once
// The deferred set-up after the first document window, a stage per tick of the timer
// "TBXInitTimer" (interval 500): the toolbox display, the document fonts, the key table, the
// preload library's first-window notice, the dialog the settings preload; then the timer goes.
// A stage that cannot finish yet, or fails, stays and is tried on the next tick. ADDTBXINITTIMER makes the
// timer once in the life of the library (never in a print-only start) together with the
// "MemoryCheckTimer" (interval 30000), whose ticks also poll the preload library.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// The stages in their order; 0 when the set-up is done.
namespace tbx_init_stage {
inline constexpr int16_t kDone = 0;
inline constexpr int16_t kToolboxDisplay = 1;
inline constexpr int16_t kFonts = 5;
inline constexpr int16_t kKeyTable = 3;
inline constexpr int16_t kPreloadNotice = 8;
inline constexpr int16_t kDialog = 7;
}  // namespace tbx_init_stage

void AddTbxInitTimer();
// The "MemoryCheckTimer", made (30000 ms, running) when it is not there; null without timers.
plat::ComPtr<kelto::CDispatchPart> GetMemoryCheckTimer();
// One tick of "TBXInitTimer".
void OnTbxInitTimer(kelto::CDispatchPart& timer);
// The preload library loaded, told 0x65 and let go every fifth memory-check tick while the
// program idles (no window, or a document open at least 5 units).
void PollPreloadLibrary();
int16_t TbxInitStage();
// Back to the values of a library just loaded.
void ClearToolboxInitTimerState();

// ADDTBXINITTIMER(); GETMEMORYCHECKTIMER() -> object.
void AddTbxInitTimerProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetMemoryCheckTimerProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
