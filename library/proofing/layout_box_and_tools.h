#pragma once
// Two small procedures the host calls by name: whether the user is editing the text of a layout
// box, and the launch of an external tool from a command line.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// ISEDITLAYOUTBOX(): true when the cursor is in a layout box ("Present"'s "Layoutbox" is an
// object) and no frame is selected; an empty value when a host call failed.
void IsEditLayoutBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// VLTOOLEXEC(command line, message code): the line's first word is the program, the others its
// arguments (a double-quoted stretch is one word); the program is started directly with that
// argument list, never through a shell, so nothing in the line is taken as a shell command.
// When the start fails (or the line names no program) the message code is shown; a code of
// 0xFFFF or less shows nothing.
void VlToolExecProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
