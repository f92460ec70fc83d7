/*
 * Runs the automatic backup as a hand-over between two host timers. RunIntervalTimerEvent stops
 * the cycle timer, arms the idle timer where there is something to wait for, and restarts the
 * cycle unless the program is busy. RunTimeoutTimerEvent stops the idle timer, then waits again,
 * or writes the backups and restarts the cycle through InitIntervalTimer. Nothing is remembered
 * here between ticks: the timers are looked up by name and the document states come from the host.
 * Because each handler stops its own timer, a path that is to go on has to arm one again.
 */
#include "library/file/backup_timers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/runtime/macro_error.h"
#include "library/file/application_timers.h"
#include "library/file/deleted_errors.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_execution.h"
#include "library/frame/procedure_call.h"
#include "library/startup/settings_procedures.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kShortestCycle = 3000;
constexpr int32_t kAskBeforeBackup = 0x103086A;
constexpr int32_t kBackupWaitMessage = 5001;
// SaveBackup answers below this value let the round go on to the next document; from it upwards
// the answer is shown as an error code.
constexpr int32_t kFirstFailureCode = 0x10000;
constexpr int32_t kMinimised = 2;

struct BackupOptions {
    bool on = false;
    int32_t intervalMinutes = 0;
    int32_t idleSeconds = 0;
    bool confirm = false;
};

// A missing element counts as 0, so an absent "AutoBackup" means off and an absent interval leads
// to kShortestCycle.
int32_t KeyedLong(const CMacroValue& key, const char16_t* name) {
    const CMacroValue* element = KeyedElement(key, name);
    return element ? element->ToLong() : 0;
}

BackupOptions ReadBackupOptions() {
    CMacroValue key;
    CallProcedure(u"GETREGFILEOPTION", &key, CMacroArgSpec().SetWide(u""));
    BackupOptions options;
    options.on = KeyedLong(key, u"AutoBackup") != 0;
    options.intervalMinutes = KeyedLong(key, u"AutoBackupInterval");
    options.idleSeconds = KeyedLong(key, u"AutoBackupIdleTime");
    const CMacroValue* confirm = KeyedElement(key, u"AutoBackupConfirm");
    options.confirm = confirm && confirm->ToBool();
    return options;
}

// Milliseconds of `seconds`, held inside the range of a timer's interval.
int32_t Milliseconds(int64_t seconds) {
    // The product is formed in 64 bits: 2147484 seconds would not fit a 32-bit count of
    // milliseconds and become INT32_MAX, and a negative number becomes 0.
    return static_cast<int32_t>(std::clamp<int64_t>(seconds * 1000, 0, INT32_MAX));
}

// A newly added timer gets interval 0 and is stopped before it is handed out, so that it does not
// tick until a caller arms it. The second lookup by name decides the answer, so the result can
// still be null.
DispatchPtr TimerOfName(const char16_t* name) {
    if (DispatchPtr found = FindTimer(name)) return found;
    const DispatchPtr timers = ApplicationTimers();
    if (!timers) return {};
    CMacroValue added;
    RequireMember(CallMethodByName(*timers, u"Add", &added, CMacroArgSpec().SetWide(name)));
    if (const DispatchPtr timer = ObjectOf(added)) {
        SetTimerInterval(*timer, 0);
        EnableTimer(*timer, false);
    }
    return FindTimer(name);
}

void ArmTimer(kelto::CDispatchPart& timer, int32_t milliseconds) {
    SetTimerInterval(timer, milliseconds);
    EnableTimer(timer, true);
}

std::vector<DispatchPtr> DocumentWindows() {
    std::vector<DispatchPtr> windows;
    const DispatchPtr collection = GetGlobalObject(u"Windows");
    if (!collection) return windows;
    const int32_t count = ReadLongMember(*collection, u"Count");
    for (int32_t index = 1; index <= count; ++index) {
        CMacroValue window;
        CallDefaultMember(*collection, window, CMacroArgSpec().SetLong(index));
        if (DispatchPtr object = ObjectOf(window)) windows.push_back(std::move(object));
    }
    return windows;
}

bool HasWindows() {
    const DispatchPtr collection = GetGlobalObject(u"Windows");
    return collection && ReadLongMember(*collection, u"Count") > 0;
}

DispatchPtr DocumentOf(kelto::CDispatchPart& window) {
    CMacroValue document;
    ReadMember(window, u"Document", document);
    const DispatchPtr object = ObjectOf(document);
    RequireMember(object.Get() != nullptr);
    return object;
}

// Each window whose document holds changes that no backup holds, with that document, in the
// order of "Windows"; a host error during the walk ends it with what was gathered.
template <class Visit>
void WalkWindowsWithoutBackup(Visit visit) {
    // The visits run inside the guarded call too, so an error raised by a visitor also ends the
    // walk, while what earlier visits did stays done.
    static_cast<void>(RunDeletingErrors([&] {
        for (const DispatchPtr& window : DocumentWindows()) {
            const DispatchPtr document = DocumentOf(*window);
            if (ReadLongMember(*document, u"Backuped") == 0) visit(*document);
        }
    }));
}

bool Captured() {
    const DispatchPtr status = GetGlobalObject(u"KeltoStatus");
    if (!status) return false;
    CMacroValue capture;
    RequireMember(CallMethodByName(*status, u"GetCapture", &capture));
    return Dereferenced(capture).ToLong() != 0;
}

bool ApplicationActive() {
    CMacroValue active;
    CallProcedure(u"GETAPLACTIVATE", &active);
    return Dereferenced(active).ToBool();
}

bool Minimised() {
    const DispatchPtr application = GetApplication();
    return application && ReadLongMember(*application, u"WindowState") == kMinimised;
}

int32_t OperationCount() {
    CMacroValue count;
    CallProcedure(u"GETOPERATIONCOUNT", &count);
    return Dereferenced(count).ToLong();
}

void WriteEachBackup(const std::vector<DispatchPtr>& documents) {
    for (const DispatchPtr& document : documents) {
        CMacroValue written;
        RequireMember(CallMethodByName(*document, u"SaveBackup", &written));
        const int32_t code = Dereferenced(written).ToLong();
        // A failure code ends the loop with a normal return: later documents get no backup this
        // time, but the caller still takes down the wait message and arms the next cycle.
        if (code >= kFirstFailureCode) {
            ShowErrorByCode(code, 1);
            return;
        }
    }
}

// Writes the backups of `documents` under the wait message, which is taken down on every way
// out; a failure is shown once and ends the round.
void WriteBackups(const std::vector<DispatchPtr>& documents) {
    CallProcedure(u"DISPLAYWAITGUIDANCE", nullptr, CMacroArgSpec().SetLong(kBackupWaitMessage));
    try {
        WriteEachBackup(documents);
    } catch (const kelto::CMacroException&) {
        CallProcedure(u"HIDEWAITGUIDANCE", nullptr);
        throw;
    }
    CallProcedure(u"HIDEWAITGUIDANCE", nullptr);
}

DispatchPtr TimerResult(DispatchPtr timer) {
    RequireMember(timer.Get() != nullptr);
    return timer;
}

// A missing timer is an error for a macro caller, whereas the event handlers test for null
// themselves and return.
void SetTimerResult(CMacroValue& result, const DispatchPtr& timer) {
    result.SetObject(TimerResult(timer).Get(), kelto::macro_ref::kAddRef);
}

}  // namespace

DispatchPtr GetIntervalTimer() { return TimerOfName(u"IntervalTimer"); }
DispatchPtr GetTimeoutTimer() { return TimerOfName(u"TimeoutTimer"); }

void InitIntervalTimer(kelto::CDispatchPart* given) {
    const BackupOptions options = ReadBackupOptions();
    if (!options.on) return;
    const DispatchPtr timer = given ? DispatchPtr(given) : GetIntervalTimer();
    if (!timer) return;
    EnableTimer(*timer, false);
    // Widened before the multiplication: 35791 minutes still fit as 2147460000 ms, while 35792 are
    // held at INT32_MAX.
    int32_t milliseconds = options.intervalMinutes > 0
                               ? static_cast<int32_t>(std::min<int64_t>(int64_t{options.intervalMinutes} * 60000, INT32_MAX))
                               : kShortestCycle;
    // The cycle is raised to the idle time where that is longer: interval 0 with idle time 10
    // gives max(3000, 10000) = 10000 ms, interval 5 with idle time 10 stays at 300000 ms.
    milliseconds = std::max(milliseconds, Milliseconds(options.idleSeconds));
    ArmTimer(*timer, milliseconds);
}

bool IsBusyForAutoBackup() {
    return OperationCount() > 0 || Captured() || !ApplicationActive() || MacroExecuting() || Minimised();
}

void RunIntervalTimerEvent() {
    const DispatchPtr cycle = GetIntervalTimer();
    const DispatchPtr idle = GetTimeoutTimer();
    if (!cycle || !idle || !HasWindows()) return;
    const BackupOptions options = ReadBackupOptions();
    EnableTimer(*cycle, false);
    if (!options.on) return;
    // The cycle timer stays stopped on this path; it is left to RunTimeoutTimerEvent to start it
    // again.
    if (IsBusyForAutoBackup()) {
        // At least a second: a timer of interval 0 never runs, and the backups would stop.
        ArmTimer(*idle, Milliseconds(std::max(options.idleSeconds, 1)));
        return;
    }
    WalkWindowsWithoutBackup([&](kelto::CDispatchPart& document) {
        // With an idle time of 30, a PassedTime of 12 leaves 18 s and arms 18000 ms; a PassedTime
        // of 45 gives -15, which is raised to 1 s.
        const int64_t wait = int64_t{options.idleSeconds} - ReadLongMember(document, u"PassedTime");
        ArmTimer(*idle, Milliseconds(std::max<int64_t>(wait, 1)));
    });
    InitIntervalTimer(cycle.Get());
}

void RunTimeoutTimerEvent() {
    const DispatchPtr cycle = GetIntervalTimer();
    const DispatchPtr idle = GetTimeoutTimer();
    if (!cycle || !idle || !HasWindows()) return;
    const BackupOptions options = ReadBackupOptions();
    EnableTimer(*idle, false);
    if (!options.on) return;
    if (IsBusyForAutoBackup()) {
        InitIntervalTimer(cycle.Get());
        return;
    }
    std::vector<DispatchPtr> documents;
    // The documents are only gathered here and written later, outside the walk, because the walk
    // swallows host errors and an error while writing has to reach the caller.
    WalkWindowsWithoutBackup([&](kelto::CDispatchPart& document) { documents.emplace_back(&document); });
    if (documents.empty()) {
        InitIntervalTimer(cycle.Get());
        return;
    }
    const DispatchPtr active = GetGlobalObject(u"Document");
    RequireMember(active.Get() != nullptr);
    const int64_t passed = ReadLongMember(*active, u"PassedTime");
    // In whole seconds this means that less than the idle time has passed in the active document.
    // With an idle time of 30, a PassedTime of 29 arms another second and 30 goes on to the
    // backup.
    if (passed + 1 <= options.idleSeconds) {
        ArmTimer(*idle, Milliseconds(std::max<int64_t>(options.idleSeconds - passed, 1)));
        return;
    }
    // With the confirmation off the question is not asked. An answer other than kGoOn, a question
    // that was not shown included, puts the backup off by one cycle.
    if (options.confirm && ShowErrorByCode(kAskBeforeBackup, 1) != message_answer::kGoOn) {
        InitIntervalTimer(cycle.Get());
        return;
    }
    WriteBackups(documents);
    InitIntervalTimer(cycle.Get());
}

void FilerInitIntervalTimerProcedure(kelto::CMacroArgs&, CMacroValue&) { InitIntervalTimer(nullptr); }
void GetIntervalTimerProcedure(kelto::CMacroArgs&, CMacroValue& result) { SetTimerResult(result, GetIntervalTimer()); }
void GetTimeoutTimerProcedure(kelto::CMacroArgs&, CMacroValue& result) { SetTimerResult(result, GetTimeoutTimer()); }
void FilerIntervalTimerEventProcedure(kelto::CMacroArgs&, CMacroValue&) { RunIntervalTimerEvent(); }
void FilerTimeoutTimerEventProcedure(kelto::CMacroArgs&, CMacroValue&) { RunTimeoutTimerEvent(); }

void SetRegFileOptionProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // The option has to be written first, since InitIntervalTimer reads the options back. If
    // "AutoBackup" was just switched off, that call leaves the timers as they are, and a handler
    // that ticks with windows open stops its timer and returns.
    SetRegFileOption(args, result);
    InitIntervalTimer(nullptr);
}

}  // namespace klib
