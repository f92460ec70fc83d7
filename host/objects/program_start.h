#pragma once
// STARTPROGRAM(program, arguments): the engine procedure that starts another program with an
// argument list, each element one argument, never through a shell. This host starts no second
// program: it prints the request as "start program: NAME [arg] [arg] ..." (each argument in
// brackets, so that blanks inside one stay visible) for scripts to see. An argument holding a
// control character refuses the whole request with the invalid-call error.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

void StartProgram(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
