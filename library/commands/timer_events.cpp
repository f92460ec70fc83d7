/*
 * Hands a host timer's tick to its handler by comparing the timer's Name with a fixed table and
 * running the first match. Many entries only call a macro procedure by name; the others run
 * library functions directly. A handler whose work is finished takes its own timer down by name,
 * as the preload time-out does at once and the toolbox queue does when its dialog has closed.
 */
#include "library/commands/timer_events.h"

#include <string>
#include <string_view>

#include "common/macro_string.h"
#include "library/commands/host_calls.h"
#include "library/commands/memory_check.h"
#include "library/commands/toolbox_init_timer.h"
#include "library/file/application_timers.h"
#include "library/file/deleted_errors.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/procedure_call.h"
#include "library/startup/preload_library.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kQueueTickInterval = 500;
constexpr uint32_t kPreloadTimeoutNotice = 0x37;
constexpr const char16_t* kToolboxDisplayDialog = u"TBDISP";

void CallWithTimer(const char16_t* procedure, kelto::CDispatchPart& timer) {
    CallProcedure(procedure, nullptr, CMacroArgSpec().SetObject(&timer));
}

// The number lets one procedure serve two timers: KELTO_OnIntervalExec gets 1 from
// OnIntervalTimerMacro and 0 from OnIntervalReTry.
void CallWithLong(const char16_t* procedure, int32_t value) {
    CallProcedure(procedure, nullptr, CMacroArgSpec().SetLong(value));
}

// The handler is a plain function pointer, so the lambdas in the table must capture nothing. An
// entry with an empty body, such as OperateDialog, is recognised but does nothing.
struct TimerTick {
    std::u16string_view name;
    void (*tick)(kelto::CDispatchPart& timer);
};

// The library's timers, compared in this order.
constexpr TimerTick kTimerTicks[] = {
    {u"IntervalTimer", [](kelto::CDispatchPart&) { CallProcedure(u"FILERINTERVALTIMEREVENT", nullptr); }},
    {u"TimeoutTimer", [](kelto::CDispatchPart&) { CallProcedure(u"FILERTIMEOUTTIMEREVENT", nullptr); }},
    {u"MemoryCheckTimer", [](kelto::CDispatchPart&) { CheckMemoryAndResources(); }},
    {u"TBXInitTimer", &OnTbxInitTimer},
    {u"DebugPost", [](kelto::CDispatchPart& timer) { CallWithTimer(u"ONDEBUGPOSTTIMER", timer); }},
    {u"OnIntervalTimerMacro", [](kelto::CDispatchPart&) { CallWithLong(u"KELTO_OnIntervalExec", 1); }},
    {u"OnIntervalReTry", [](kelto::CDispatchPart&) { CallWithLong(u"KELTO_OnIntervalExec", 0); }},
    {u"OnTimeMacro", [](kelto::CDispatchPart&) { CallWithLong(u"KELTO_OnTimeExec", 1); }},
    {u"OnTimeReTry", [](kelto::CDispatchPart&) { CallWithLong(u"KELTO_OnTimeRetry", 0); }},
    {u"OnTimeoutPreLoad", &OnPreloadTimeout},
    {u"OperateDialog", [](kelto::CDispatchPart&) {}},
    {u"TBXQ", &OnTbxQueueTimer},
};

bool ToolboxDisplayDialogOpen() {
    const plat::ComPtr<kelto::CDispatchPart> dialogs = GetGlobalObject(u"Dialogs");
    if (!dialogs) return false;
    bool found = false;
    static_cast<void>(RunDeletingErrors([&] {
        const int32_t count = LongOnGlobal(u"Dialogs", u"Count");
        // The collection is walked from 1 up to and including Count, and the walk ends at the
        // first match. A dialog without a readable Name is passed over.
        for (int32_t k = 1; k <= count && !found; ++k) {
            CMacroValue dialog;
            CallDefaultMember(*dialogs, dialog, CMacroArgSpec().SetLong(k));
            const plat::ComPtr<kelto::CDispatchPart> object = ObjectOf(dialog);
            CMacroValue name;
            if (object && GetPropertyByName(*object, u"Name", name)) {
                const std::u16string text = TextOf(name);
                found = kelto::CMacroString::ConstructFromWide(text.c_str()).Compare(kToolboxDisplayDialog, 1) == 0;
            }
        }
    }));
    return found;
}

}  // namespace

void EventTimer(kelto::CDispatchPart& timer) {
    CMacroValue name;
    if (!GetPropertyByName(timer, u"Name", name)) return;
    const std::u16string text = TextOf(name);
    for (const TimerTick& entry : kTimerTicks) {
        // The comparison is exact, case included: a timer named "tbxq" finds no entry.
        if (entry.name == text) {
            entry.tick(timer);
            // The timer is not touched after its handler, which may have removed it.
            return;
        }
    }
}

void OnPreloadTimeout(kelto::CDispatchPart& timer) {
    // Stopped and removed before the notice goes out, so that no second tick can send it again.
    EnableTimer(timer, false);
    RemoveTimer(u"OnTimeoutPreLoad");
    static_cast<void>(SendPreloadNotice(kPreloadTimeoutNotice));
}

void OnTbxQueueTimer(kelto::CDispatchPart& timer) {
    // The interval is only ever shortened: 2000 becomes 500, while 200 stays.
    if (TimerInterval(timer) > kQueueTickInterval) SetTimerInterval(timer, kQueueTickInterval);
    // While the dialog is open the timer is kept, and the next tick looks again.
    if (ToolboxDisplayDialogOpen()) return;
    static_cast<void>(RunDeletingErrors([] {
        // The timer goes before the answer is given, so that later ticks do not answer a second
        // time.
        RemoveTimer(u"TBXQ");
        PutRevolve(1);
    }));
}

void EventTimerProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (args.GetCount() == 0) return;
    if (const plat::ComPtr<kelto::CDispatchPart> timer = ObjectOf(*args.GetItem(0))) EventTimer(*timer);
}

}  // namespace klib
