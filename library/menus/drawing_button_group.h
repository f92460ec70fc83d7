#pragma once
// The toolbox's drawing buttons act as one group: all released together, or one command's
// controls held down while the button pressed comes back up.

#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Every control of each drawing command gets `Value` 0.
void ReleaseDrawingButtons();
// Every control of the named command gets `Value` 1, then the button given gets `Value` 0.
void SetGroupButton(std::u16string_view commandName, kelto::CDispatchPart* button);

// Named procedure: TBX_INITSAKUZUBUTTON().
void ReleaseDrawingButtonsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
