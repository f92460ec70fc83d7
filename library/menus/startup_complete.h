#pragma once
// The end of start-up, once the toolbox is complete: the toolbox marked ready, the address box
// showing the current window's document and the hyperlink buttons brought in line.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// KELTOINITCOMPLETE().
void KeltoInitComplete(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
