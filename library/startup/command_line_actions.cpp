/*
 * Carries out the start-up steps chosen by the main pass, working through late-bound host objects
 * and named library procedures. Opening files brackets the work with loading and unloading a
 * command library, and printing acts on whichever document is active after an open. The start-up
 * macro file is taken out of the shared StartFlags, checked by opening it as a document, and then
 * run with a running mark set. Hyperlinks go through a function pointer that has to be registered
 * beforehand.
 */
#include "library/startup/command_line_actions.h"

#include "common/dispatch/named_procedures.h"
#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/required_calls.h"
#include "library/startup/start_flags.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kCommandLineFilesLibrary = 17;
constexpr int32_t kOpenFromCommandLine = 2;
constexpr int32_t kStartupMacroRunning = 100;
constexpr int32_t kMacroFileRefused = 0x10307D8;
constexpr int32_t kPlainButtons = 1;

CMacroArgSpec Text(const std::u16string& text) { return CMacroArgSpec().SetWide(text.c_str()); }
CMacroArgSpec Long(int32_t value) { return CMacroArgSpec().SetLong(value); }

// Each file is opened and, if wanted, printed before the next one is opened, because printing acts
// on the active document. An open result of 0 means success.
void OpenAndPrintEach(const std::vector<std::u16string>& files, bool print) {
    for (const std::u16string& file : files) {
        CMacroValue opened;
        CallProcedure(u"KELTOFILENEWOPEN", &opened, Long(kOpenFromCommandLine), Long(0), Text(file));
        CallProcedure(u"JumpQFINDString", nullptr, Text(file));
        // A file that did not open is not printed: the active document is then another one.
        if (print && kelto::Dereferenced(opened).ToLong() == 0) PrintOpenedDocument();
    }
}

// True when the start-up macro file's document opens (or cannot be checked without a macro
// engine).
bool StartupMacroFileOpens(const std::u16string& file) {
    // Without the engine object the check is skipped and the file counts as acceptable, which
    // leaves the decision to the macro runner.
    const auto engine = GetGlobalObject(u"MacroEngine");
    if (!engine) return true;
    CMacroValue made;
    if (!CallMethodByName(*engine, u"CreateObject", &made, Text(u"VL.Document.1"))) RaiseMissingMember();
    const auto document = RequireObject(made);
    CMacroValue opened;
    if (!CallMethodByName(*document, u"Open", &opened, Text(file))) RaiseMissingMember();
    // Closed before the result is judged, so a refused file does not leave its document open. A
    // failing Close is ignored because the check needs only the result of Open.
    static_cast<void>(CallMethodByName(*document, u"Close", nullptr));
    const int32_t result = opened.ToLong();
    // Three results let the macro run: 0, -16 and -17. Any other one shows the refusal message and
    // makes RunStartupMacroFile return without running the file.
    if (result == 0 || result == -16 || result == -17) return true;
    static_cast<void>(ShowErrorByCode(kMacroFileRefused, nullptr, kPlainButtons, 0));
    return false;
}

// Keeps the pointer in a local static, null until SetHyperlinkOpener stores one; storing another
// replaces it.
HyperlinkOpener& HeldHyperlinkOpener() {
    static HyperlinkOpener opener = nullptr;
    return opener;
}

}  // namespace

void SetHyperlinkOpener(HyperlinkOpener opener) { HeldHyperlinkOpener() = opener; }

// Without a registered opener this raises the not-built error instead of calling through a null
// pointer.
void OpenHyperlinkFromCommandLine(const std::u16string& target) {
    const HyperlinkOpener opener = HeldHyperlinkOpener();
    if (!opener) RaiseNotBuilt();
    opener(target);
}

void StartEditTool(const EditToolRequest&) { RaiseNotBuilt(); }

// The load stands outside the try block, so a failed load is not followed by an unload. Once it
// succeeds, the library is unloaded on both ways out, and an error from opening or printing is
// passed on to the caller.
void OpenCommandLineFiles(const std::vector<std::u16string>& files, bool print) {
    CallProcedure(u"LOADCOMMANDLIBRARY", nullptr, Long(kCommandLineFilesLibrary));
    try {
        OpenAndPrintEach(files, print);
    } catch (...) {
        CallProcedure(u"UNLOADCOMMANDLIBRARY", nullptr, Long(kCommandLineFilesLibrary));
        throw;
    }
    CallProcedure(u"UNLOADCOMMANDLIBRARY", nullptr, Long(kCommandLineFilesLibrary));
}

void PrintOpenedDocument() {
    const auto document = RequireGlobal(u"Document");
    const auto pageSetup = RequireObjectProperty(*document, u"PageSetup");
    if (!CallMethodByName(*pageSetup, u"__Initialize", nullptr)) RaiseMissingMember();
    CMacroValue decorations;
    if (!GetPropertyByName(*pageSetup, u"__PageDecos", decorations)) RaiseMissingMember();
    CMacroValue first;
    // Index 0 fetches the first page decoration; its position decides whether page numbers are
    // added.
    CallDefaultMember(*RequireObject(decorations), first, Long(0));
    // Reduces any non-zero position to 1, the on value of the AddPageNumber argument below.
    const int32_t addPageNumber = RequireLongProperty(*RequireObject(first), u"__Position") != 0 ? 1 : 0;
    const int32_t startPage = RequireLongProperty(*pageSetup, u"__StartPageNumber");
    CMacroValue printed;
    // From, To, Copies, SimplePrint, InitialPageNumber, AddPageNumber, ObjectPage, ReversePrint,
    // FieldPrint, FillRangeMode, FromRecord, ToRecord, BackGroundPrint, the two offsets,
    // PrintToFile.
    if (!CallMethodByName(*document, u"PrintOut", &printed, Long(1), Long(10000), Long(1), Long(0), Long(startPage),
                          Long(addPageNumber), Long(0), Long(0), Long(0), Long(0), Long(1), Long(10000), Long(0),
                          Long(0), Long(0), Long(0))) {
        RaiseMissingMember();
    }
    // A non-zero print result is reported by message and does not raise, so the remaining files
    // are still opened and printed.
    if (printed.ToLong() != 0) CallProcedure(u"PRINTINGERRORMSG", nullptr, Long(printed.ToLong()));
}

// The name is taken out of the flags before anything runs, so a repeated or nested call finds it
// empty and returns. A refused file is forgotten in the same way.
void RunStartupMacroFile() {
    StartFlags& flags = TheStartFlags();
    if (flags.startupMacroFile.empty()) return;
    const std::u16string file = std::move(flags.startupMacroFile);
    // A moved-from string has an unspecified value, so the explicit clear is what makes the empty
    // test above reliable next time.
    flags.startupMacroFile.clear();
    if (!StartupMacroFileOpens(file)) return;
    // Bound first: a host without the macro runner is told so, not passed over.
    static_cast<void>(kelto::BindProcedure(u"KELTO_RunFileMacro"));
    // IsAutoMacroRunning returns this value, so the macro can tell that it was started from the
    // command line.
    flags.startupMacroRunning = kStartupMacroRunning;
    try {
        CallProcedure(u"KELTO_RunFileMacro", nullptr, Text(file));
    } catch (const kelto::CMacroException&) {
        // The macro's own failure ends the macro, not start-up.
        kelto::ResetMacroError();
    }
    // Also reached when the macro raised a macro error, since the handler above swallows it.
    flags.startupMacroRunning = 0;
}

void RunMenuCommand(const std::u16string& name) {
    CallProcedure(u"COMMANDSETRUN", nullptr, Text(name), Long(1));
}

void QuitApplication() {
    const auto application = RequireGlobal(u"APPLICATION");
    if (!CallMethodByName(*application, u"Quit", nullptr)) RaiseMissingMember();
}

}  // namespace klib
