/*
 * Handles a command line handed to a program that is already running. OnExecuted reads the line
 * from the application object, refuses it with a beep if it holds control characters, and then
 * lets a status query decide: the line runs in this instance or is split into words for a newly
 * started one. Running it here takes two parsing passes with the window created in between, all
 * while the work place is in queue mode.
 */
#include "library/commands/second_start.h"

#include <algorithm>

#include "common/runtime/macro_array.h"
#include "library/commands/host_calls.h"
#include "library/file/deleted_errors.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/command_line.h"
#include "library/startup/document_window.h"
#include "library/startup/required_calls.h"
#include "library/startup/start_flags.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kMinimised = 2;
constexpr int32_t kAutoMacroOnNewWindow = 1;
constexpr std::u16string_view kExistOption = u"/EXIST";
constexpr std::u16string_view kHyperlinkOption = u"/HLINK";

bool HoldsControlCharacter(std::u16string_view line) {
    // The space (0x20) passes, but a tab or line break anywhere in the line is enough to refuse
    // it.
    return std::any_of(line.begin(), line.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; });
}

void ParseCommandLinePass(const std::u16string& line, int32_t pass) {
    CallProcedure(u"KELTOPARSECOMMANDLINE", nullptr, CMacroArgSpec().SetWide(line.c_str()), CMacroArgSpec().SetLong(pass));
}

// The work place takes queued commands only while the line runs, however it ends.
class QueueModeScope {
public:
    QueueModeScope() { PutOnGlobal(u"WorkPlace", u"QueueMode", CMacroArgSpec().SetLong(1)); }
    ~QueueModeScope() { PutOnGlobal(u"WorkPlace", u"QueueMode", CMacroArgSpec().SetLong(0)); }
    QueueModeScope(const QueueModeScope&) = delete;
    QueueModeScope& operator=(const QueueModeScope&) = delete;
};

void RunLineHere(const std::u16string& line) {
    // Declared first so that it is destroyed last: queue mode ends after both passes, even when an
    // exception leaves the function.
    const QueueModeScope queue;
    PutOnGlobal(u"APPLICATION", u"Active", CMacroArgSpec().SetBool(1));
    // Only a minimised window is restored; any other window state stays as the user left it.
    if (LongOnGlobal(u"APPLICATION", u"WindowState") == kMinimised) {
        PutOnGlobal(u"APPLICATION", u"WindowState", CMacroArgSpec().SetLong(0));
    }
    static_cast<void>(RunDeletingErrors([&] {
        ParseCommandLinePass(line, command_line_pass::kStartFlags);
        // Must stand between the passes: the start flags are consulted after the first one, and
        // the window has to exist before the main pass works on the line. No window is created
        // when the flags name a startup file.
        if (!TheStartFlags().startupFile) static_cast<void>(CreateDocumentWindow(kAutoMacroOnNewWindow, nullptr));
        ParseCommandLinePass(line, command_line_pass::kMain);
        CallProcedure(u"RESETAUTOMACROLOCALMODE", nullptr);
    }));
}

void StartSecondProgram(std::u16string line) {
    // The options are compared in capitals, so the whole line is raised, and the words passed on
    // are in capitals too. Only ASCII letters change.
    std::transform(line.begin(), line.end(), line.begin(), [](char16_t c) { return plat::AsciiToUpper(c); });
    // A hyperlink target goes to the hyperlink library's split of the option, not built.
    if (line.find(kHyperlinkOption) != std::u16string::npos) RaiseNotBuilt();
    // The search resumes at the same index because the erase moves the rest of the line there. "A
    // /EXIST B" becomes "A  B", and the double space adds no word in the split.
    for (size_t at = line.find(kExistOption); at != std::u16string::npos; at = line.find(kExistOption, at)) {
        line.erase(at, kExistOption.size());
    }
    CMacroValue arguments;
    arguments.MakeArray();
    // Argument keys count from 1; with no words the array is passed empty.
    int32_t k = 1;
    for (const std::u16string& word : CommandLineWords(line)) {
        SetTextValue(arguments.GetArray()->Slot(kelto::MacroArray::Key{k++}), word);
    }
    CallProcedure(u"StartProgram", nullptr, CMacroArgSpec().SetWide(u"KELTO.EXE"), CMacroArgSpec().SetValueRef(&arguments));
}

}  // namespace

// Splits at spaces outside quotes and drops the quotes themselves: a "b c"d "" gives three words,
// a, b cd and an empty one. An unclosed quote makes the rest of the line part of its word.
std::vector<std::u16string> CommandLineWords(std::u16string_view line) {
    std::vector<std::u16string> words;
    std::u16string word;
    bool inWord = false;
    bool quoted = false;
    for (const char16_t c : line) {
        if (c == u'"') {
            quoted = !quoted;
            // Set by the quote itself, so that a pair of quotes with nothing between them still
            // counts as a word.
            inWord = true;
        } else if (c == u' ' && !quoted) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is cleared before the next word
            // is collected.
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

void OnExecuted() {
    CMacroValue lineValue;
    if (const plat::ComPtr<kelto::CDispatchPart> application = GetApplication()) {
        static_cast<void>(GetPropertyByName(*application, u"CommandLine", lineValue));
    }
    const std::u16string line = TextOf(lineValue);
    if (HoldsControlCharacter(line)) {
        CallProcedure(u"MESSAGEBEEP", nullptr);
        return;
    }
    const int32_t free =
        LongResultOnGlobal(u"KeltoStatus", u"GetGrayoutStatus", CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(3));
    if (free != 0) {
        RunLineHere(line);
    } else {
        StartSecondProgram(line);
    }
}

void OnExecutedProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { OnExecuted(); }

}  // namespace klib
