#pragma once
// ACTIVATEDOCUMENT(caption): the host's document window of that caption (the current one for an
// empty caption) becomes the current window of "Windows" and is answered; none when no window
// has the caption. Never raises for a host error.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void ActivateDocumentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
