#pragma once
// The selected figures moved in front of or behind the others or the text, and deleted.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// FIGUREOVERLAP(index 1-4): to the front, to the back, in front of the text, behind it. Another
// index is refused (invalid-call) before anything is done.
void FigureOverlapProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FIGUREDELETE(): guidance 0x01031964 when nothing is selected.
void FigureDeleteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
