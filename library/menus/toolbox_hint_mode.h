#pragma once
// The toolbars' hints switched off for the help mode and back.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// on = False: the first toolbar's hint mode is kept, every toolbar gets hint and guidance mode
// 0; on = True: every toolbar gets the kept hint mode and guidance mode 1. Nothing without
// toolbars. False, or True when a host call failed.
bool SetHintOnHelpMode(bool on);

// Named procedure: TBX_SETHINTONHELPMODE(on) -> Boolean.
void SetHintOnHelpModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
