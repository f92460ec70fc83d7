#pragma once
// KELTO_KILLDIALUPCONNECT() -> long 0: for each dial-up connection the document utility lists
// ("Handle", "EntryName"), the cut dialog "HtURLcut" is given its data and opened.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void KillDialupConnections();
void KillDialupConnectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
