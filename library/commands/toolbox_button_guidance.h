#pragma once
// The guidance line while the pointer is on a toolbox button: the command's help text for a
// command button, the hint for a macro button; when the pointer leaves, the guidance shown
// before it came back, or the line hidden when there was none.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// TBX_NOTIFYGUIDANCE(show, button, unused). A button that is no object shows nothing.
void TbxNotifyGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
