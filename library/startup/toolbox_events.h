#pragma once
// TBX_DODELEGATE: the events of the toolbox's buttons. A click plays the click sound and runs the
// button's menu command or macro by its tag number; the other button events go to the toolbox's
// handlers. Failures pass on to the host.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// TBX_DODELEGATE(control, event name, a long, an object): the last two are not used.
void TbxDoDelegate(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
