/*
 * Runs deferred start-up work from a timer, at most one stage per tick, and polls the preload
 * library on a countdown. The shared g_timers remembers the stage between ticks, from the toolbox
 * display through fonts, key table, preload notice and dialog to done. AddTbxInitTimer sets the
 * timers up, OnTbxInitTimer advances the stage and removes its timer at the end, and
 * PollPreloadLibrary keeps its countdown in the same state. While a window is open, both wait
 * until its document has been open long enough.
 */
#include "library/commands/toolbox_init_timer.h"

#include "library/commands/host_calls.h"
#include "library/file/application_timers.h"
#include "library/file/url_box.h"
#include "library/frame/global_object_access.h"
#include "library/menus/hyperlink_buttons.h"
#include "library/menus/toolbox_init_display.h"
#include "library/menus/toolbox_preload.h"
#include "library/startup/key_table_load.h"
#include "library/startup/preload_library.h"
#include "library/startup/start_flags.h"

namespace klib {
namespace {

constexpr const char16_t* kTbxInitTimerName = u"TBXInitTimer";
constexpr const char16_t* kMemoryCheckTimerName = u"MemoryCheckTimer";
constexpr int32_t kTbxInitInterval = 500;
constexpr int32_t kMemoryCheckInterval = 30000;
// The preload library's notice that the program is idle with its first window.
constexpr uint32_t kIdleNotice = 0x65;
// Every so many memory-check ticks the poll loads the preload library again.
constexpr int32_t kPollTicksBetweenLoads = 4;
// Below zero, so that the poll neither counts down nor loads again but only repeats the notice.
constexpr int32_t kPollLoadedUnanswered = -1;
// How long a document must have been open before the idle work may run (the document's units).
constexpr int32_t kPassedTimeToStart = 1;
constexpr int32_t kPassedTimeToPoll = 5;

struct TimerState {
    int16_t stage = tbx_init_stage::kToolboxDisplay;
    bool timerAdded = false;
    int32_t pollCount = kPollTicksBetweenLoads;
};
TimerState g_timers;

bool WindowsOpen() { return LongOnGlobal(u"Windows", u"Count") >= 1; }

// With a window open, how long its document has been open; a window without a document waits.
bool DocumentOpenAtLeast(int32_t units) {
    if (!GetGlobalObject(u"Document")) return false;
    return LongOnGlobal(u"Document", u"PassedTime") >= units;
}

// Returns the stage for the next tick; giving back the stage it was passed means that the same
// work is tried again.
int16_t RunStage(int16_t stage) {
    switch (stage) {
        case tbx_init_stage::kToolboxDisplay:
            // A result of 0 keeps this stage for another try. Once the display is marked as
            // initialised, the call is skipped and only the steps below run.
            if (!ToolboxDisplayInitialised() && InitToolboxDisplay() == 0) return stage;
            UpdateUrlBox();
            DIZEZ_HLinkCheckGrayout();
            MarkToolboxDisplayInitialised();
            return tbx_init_stage::kFonts;
        case tbx_init_stage::kFonts:
            PreloadFonts();
            return tbx_init_stage::kKeyTable;
        case tbx_init_stage::kKeyTable:
            if (!KeyTableFileLoadedByTimer()) {
                LoadKeyTableFile();
                MarkKeyTableFileLoadedByTimer();
            }
            return tbx_init_stage::kPreloadNotice;
        case tbx_init_stage::kPreloadNotice:
            // The notice is repeated on each tick until it is answered with something other than
            // 0; the dialog is not preloaded before that.
            return SendPreloadNotice(kIdleNotice) != 0 ? tbx_init_stage::kDialog : stage;
        case tbx_init_stage::kDialog:
            PreloadDialog();
            return tbx_init_stage::kDone;
        default: return stage;
    }
}

}  // namespace

// An existing timer is returned as it is, its interval unchanged. A new one is looked up by name
// after it is added, and the result is null when it cannot be added.
plat::ComPtr<kelto::CDispatchPart> GetMemoryCheckTimer() {
    if (plat::ComPtr<kelto::CDispatchPart> found = FindTimer(kMemoryCheckTimerName)) return found;
    if (!AddRunningTimer(kMemoryCheckTimerName, kMemoryCheckInterval)) return {};
    return FindTimer(kMemoryCheckTimerName);
}

void AddTbxInitTimer() {
    // A print-only start gets neither timer from here, and a repeated call adds nothing until the
    // state is cleared.
    if (TheStartFlags().printOnly || g_timers.timerAdded) return;
    static_cast<void>(AddRunningTimer(kTbxInitTimerName, kTbxInitInterval));
    static_cast<void>(GetMemoryCheckTimer());
    g_timers.timerAdded = true;
}

void OnTbxInitTimer(kelto::CDispatchPart& timer) {
    // With no window open the work may go ahead at once; with one open, its document must report a
    // PassedTime of at least 1.
    if (WindowsOpen() && !DocumentOpenAtLeast(kPassedTimeToStart)) return;
    // Stopped while the stage runs, so that a stage longer than the 500 interval is not entered
    // again by its own timer.
    EnableTimer(timer, false);
    try {
        g_timers.stage = RunStage(g_timers.stage);
    } catch (...) {
        // A stage that fails keeps its stage and is tried again on the next tick.
        EnableTimer(timer, true);
        throw;
    }
    if (g_timers.stage != tbx_init_stage::kDone) {
        EnableTimer(timer, true);
    } else {
        RemoveTimer(kTbxInitTimerName);
    }
}

// Starting from 4, four polls that pass the guards count down to 0, and the fifth loads the
// library and sends the notice at once. An answer other than 0 sets the count back to 4 and
// releases the library; without one, each later poll only sends the notice again.
void PollPreloadLibrary() {
    if (!PeekApplication()) return;
    if (WindowsOpen() && !DocumentOpenAtLeast(kPassedTimeToPoll)) return;
    if (g_timers.pollCount > 0) {
        --g_timers.pollCount;
        return;
    }
    if (g_timers.pollCount == 0) {
        static_cast<void>(LoadPreloadLibrary());
        g_timers.pollCount = kPollLoadedUnanswered;
    }
    if (SendPreloadNotice(kIdleNotice) != 0) {
        g_timers.pollCount = kPollTicksBetweenLoads;
        ReleasePreloadLibrary(false);
    }
}

int16_t TbxInitStage() { return g_timers.stage; }
// Goes back to the first stage and forgets that the timers were added, so that AddTbxInitTimer can
// add them again.
void ClearToolboxInitTimerState() { g_timers = TimerState{}; }

void AddTbxInitTimerProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { AddTbxInitTimer(); }

void GetMemoryCheckTimerProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> timer = GetMemoryCheckTimer();
    // The local pointer gives up its reference on return, so the result takes one of its own.
    result.SetObject(timer.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace klib
