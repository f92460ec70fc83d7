/*
 * Opens document windows through the host's "Windows" object and turns a request down when
 * resources, memory or the window count forbid it. Openings go through CreateDocumentWindow:
 * limits first, then the host's New, then the toolbox procedures, the automatic macro and the
 * macro record. The procedures for macros sit on top and turn the outcome into a result. They
 * share the start flags, whose nonzero edit tool mode suppresses the automatic macro.
 */
#include "library/startup/document_window.h"

#include "common/runtime/macro_error.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/low_system_figures.h"
#include "library/startup/preload_library.h"
#include "library/startup/required_calls.h"
#include "library/startup/start_flags.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr const char16_t* kControlProgId = u"VL.KeltoBCtrl.1";
// The window kind the first window is made with.
constexpr int32_t kFirstWindowKind = 3;
// The automatic macro of the first window: 11 when files were named, else 1.
constexpr int32_t kAutoMacroNewWindow = 1;
constexpr int32_t kAutoMacroStartupFile = 11;
// The statement that replays a new window.
constexpr int32_t kNewWindowStatement = 0x59F;

// The host's count is narrowed to a signed 16-bit number before it is compared with the limit or
// with zero.
int32_t RequiredWindowCount() {
    const auto windows = RequireGlobal(u"Windows");
    return static_cast<int16_t>(RequireLongProperty(*windows, u"Count"));
}

// Returns false in every case, so a check can show its message, store the code and leave in one
// statement. A null code means the caller wants no number back.
bool Refuse(int32_t message, int32_t buttonKind, int32_t* code) {
    static_cast<void>(ShowErrorByCode(message, nullptr, buttonKind, 0));  // the refusal is told, not asked
    if (code) *code = message;
    return false;
}

// Does nothing unless a macro is being recorded. The window's MacroRecording is set first, then
// the three marks go out in the listed order, and the statement that replays the new window comes
// last.
void RecordNewWindow() {
    if (!IsRecording()) return;
    const auto window = RequireGlobal(u"Window");
    if (!PutPropertyByName(*window, u"MacroRecording", CMacroArgSpec().SetBool(1))) RaiseMissingMember();
    for (const int32_t mark : {record_mark::kDeleteToMark, record_mark::kClear, record_mark::kStartLine}) {
        RecordMark(mark);
    }
    RecordLongs(kNewWindowStatement, {});
}

}  // namespace

// The first failing check decides the message: with resources low and 32 windows open, the user
// sees kLowResources alone. A count of 31 still passes, 32 does not.
bool CheckDocumentWindowLimits(int32_t* code) {
    if (ResourcesLow()) return Refuse(window_limit_message::kLowResources, 1, code);
    if (MemoryLow()) return Refuse(window_limit_message::kLowMemory, 100, code);
    if (RequiredWindowCount() >= kMaxDocumentWindows) return Refuse(window_limit_message::kTooManyWindows, 1, code);
    return true;
}

bool CreateDocumentWindow(int32_t autoMacroKind, int32_t* code) {
    // Overrides whatever kind the caller asked for, so in edit tool mode the
    // KELTO_EXECUTEAUTOMACRO step below is skipped.
    if (TheStartFlags().editToolMode != 0) autoMacroKind = 0;
    if (!CheckDocumentWindowLimits(code)) return false;
    // Counted before New, because afterwards the new window would be included and the first-window
    // branch could not be chosen.
    const int32_t open = RequiredWindowCount();
    const auto windows = RequireGlobal(u"Windows");
    CMacroValue made;
    bool called = false;
    if (open == 0) {
        called = CallMethodByName(*windows, u"New", &made, CMacroArgSpec(), CMacroArgSpec().SetWide(kControlProgId),
                                  CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(),
                                  CMacroArgSpec().SetLong(kFirstWindowKind));
        if (called) static_cast<void>(SendPreloadNotice(preload_notice::kFirstWindow));
    } else {
        CallProcedure(u"SGMLPRESEARCH", nullptr, CMacroArgSpec().SetBool(0));
        CallProcedure(u"SUMMARIZEPRESEARCH", nullptr, CMacroArgSpec().SetBool(0), CMacroArgSpec().SetBool(1));
        CallProcedure(u"CANCELFUNCTIONMODEEX", nullptr);
        called = CallMethodByName(*windows, u"New", &made, CMacroArgSpec(), CMacroArgSpec().SetWide(kControlProgId));
    }
    if (!called) RaiseMissingMember();
    // A control the host could not make is no window: the caller must not load into another.
    if (!kelto::IsObjectValue(kelto::Dereferenced(made), 2)) return false;
    // From here on a window object exists; a refused or failed creation has already returned, so
    // it runs no automatic macro and records nothing.
    CallProcedure(u"CHANGETBX_SCREENMODE", nullptr);
    CallProcedure(u"CHANGETBX_SCREENTYPE", nullptr);
    if (autoMacroKind != 0) CallProcedure(u"KELTO_EXECUTEAUTOMACRO", nullptr, CMacroArgSpec().SetLong(autoMacroKind));
    RecordNewWindow();
    return true;
}

void KeltoFileNew(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetBool(CreateDocumentWindow(args.GetItem(0)->ToLong(), nullptr) ? 1 : 0);
}

// The result is 0 whether or not a window was opened; a refusal shows only in its message.
void KeltoFileNewOnExec(kelto::CMacroArgs&, CMacroValue& result) {
    StartFlags& flags = TheStartFlags();
    if (flags.editToolMode != 0) {
        static_cast<void>(CreateDocumentWindow(0, nullptr));
        flags.editToolWindow = true;
    } else {
        static_cast<void>(
            CreateDocumentWindow(flags.startupFile ? kAutoMacroStartupFile : kAutoMacroNewWindow, nullptr));
    }
    result.SetLong(0);
}

void DocumentMaxCheck(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetBool(CheckDocumentWindowLimits(nullptr) ? 1 : 0);
}

void ClearEmbedFlag(kelto::CMacroArgs&, CMacroValue&) {}

}  // namespace klib
