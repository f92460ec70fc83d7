#pragma once
// The toolbox's hyperlink back and forward buttons: grayed unless the current window's document
// is the current entry of its browse context's navigation list and can move that way.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void DIZEZ_HLinkCheckGrayout();

// Named procedure DIZEZ_HLINKCHECKGRAYOUT.
void HLinkCheckGrayoutProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
