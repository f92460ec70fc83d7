#pragma once
// The set-up that a toolbox's special control gets when its toolbar makes it: the hint of its
// toolbox name and the macros of its element of the system project.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// The control's `HintText` = KeltoStatus's `GetToolHint` for the toolbox name, then its `Macros`
// read from the element. A control (a reference followed) that is no object is left alone:
// null comes back and nothing is asked.
plat::ComPtr<kelto::CDispatchPart> SetUpToolboxControl(const kelto::CMacroValue& toolboxName,
                                                       const kelto::CMacroValue& control, const char16_t* element);

}  // namespace klib
