#pragma once
// The host's command line: the table of the 24 options handed to the host's parser, and the
// three passes over what the parser found (1 the start flags, before the first window; 2 files,
// printing, commands and the start-up macro, once a window exists; 3 the window position).

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

namespace command_line_pass {
inline constexpr int32_t kStartFlags = 1;
inline constexpr int32_t kMain = 2;
inline constexpr int32_t kWindowPosition = 3;
}  // namespace command_line_pass

// The option table: rows 1 to 24, each {"name": option name, "option": kind} (0 no value, 1 a
// value, 2 a value that may be missing). Built on first use and kept.
const kelto::CMacroValue& CommandLineOptionTable();

// Acts on the parser's result: string keys are options (any letter case), number keys file
// arguments, walked in the array's order. Anything but an array is an empty command line.
void ApplyCommandLine(const kelto::CMacroValue& parsed, int32_t pass);

// KELTOPARSECOMMANDLINE(command line, pass): the host's "ParseCommandLine" splits the text by
// the option table; ApplyCommandLine acts on its result.
void KeltoParseCommandLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETTSRFLAG(), GETFORUMINF(text by reference), KELTO_GETQAMEXECFULLNAME().
void GetTsrFlag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetForumInf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetQamExecFullName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ISAUTOMACRORUNNING(): 100 while the start-up macro file of option M runs, else 0.
void IsAutoMacroRunning(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// RESETAUTOMACROLOCALMODE(): the current automatic-macro and load-message flags back to the
// command line's base values.
void ResetAutoMacroLocalMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
