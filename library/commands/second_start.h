#pragma once
// ONEXECUTED: the program was started again while it runs, and the host passes the new command
// line in the application's `CommandLine`. When the running program can take it, the line runs
// here as a command line does at start-up (its files opened, or a new window); when it is busy,
// a second program is started with the line's words as its arguments, each one argument, never
// through a shell (the option /EXIST dropped). A line holding a control character is refused:
// a beep, nothing run.

#include <string>
#include <string_view>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void OnExecuted();
// The words of a command line: split at blanks, a double-quoted stretch kept in one word
// (its quotes dropped).
std::vector<std::u16string> CommandLineWords(std::u16string_view line);

// ONEXECUTED().
void OnExecutedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
