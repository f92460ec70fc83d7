/*
 * Runs a script file as a macro called from another script, one file at a time. `RunFileMacro`
 * reads and parses the whole file before any statement runs, so an unreadable or unparsable file
 * has no partial effect. Each refusal prints its reason and raises the invalid-call error, which
 * never returns to the caller.
 */
#include <iostream>
#include <optional>
#include <string>

#include "common/runtime/macro_error.h"
#include "host/objects/host_macros.h"
#include "host/objects/host_value.h"
#include "host/script/macro_run.h"
#include "host/script/script_file.h"
#include "host/script/script_runner.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

bool fileMacroRunning = false;

// Holds the flag for one run; the destructor clears it even when an exception leaves the run.
struct FileMacroRun {
    FileMacroRun() { fileMacroRunning = true; }
    ~FileMacroRun() { fileMacroRunning = false; }
    FileMacroRun(const FileMacroRun&) = delete;
    FileMacroRun& operator=(const FileMacroRun&) = delete;
};

[[noreturn]] void RefuseFileMacro(const std::string& file, const std::string& reason) {
    std::cout << "macro file " << file << ": " << reason << '\n';
    kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
}

}  // namespace

bool FileMacroRunning() { return fileMacroRunning; }

void RunFileMacro(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::string file = plat::Utf16ToUtf8(ArgumentText(args, 0));
    // Tested before the guard exists, so a refused nested call leaves the outer run's flag set.
    if (fileMacroRunning) RefuseFileMacro(file, "another macro file is running");
    std::string bytes;
    std::string error;
    if (!script::ReadScriptFile(file, bytes, error)) RefuseFileMacro(file, error);
    const std::optional<script::Script> parsed = ParseScriptText(plat::Utf8ToUtf16(bytes), error);
    if (!parsed) RefuseFileMacro(file, error);
    std::cout << "macro file " << file << '\n';
    {
        const FileMacroRun run;
        // A failing statement is shown by the runner and ends that statement only, as in a script.
        static_cast<void>(RunScript(*parsed, std::cout));
    }
    std::cout << "macro file " << file << " ended\n";
}

}  // namespace khost
